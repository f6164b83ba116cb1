#pragma once

#include <QMediaPlayer>
#include <QPointer>
#include <QWidget>

class QSlider;
class QVideoWidget;
class ZPButton;
class ZPLabel;

// A player for one audio or video file: the video fitted into the view with
// its aspect ratio kept (a note for audio), and inline controls below it:
// play/pause, a position slider, the time and a full-screen button. Built
// the first time a pane shows audio or video.
class ZPPlayerView : public QWidget
{
    Q_OBJECT

public:
    explicit ZPPlayerView(QWidget *parent = nullptr);

    // Shows the player (none detaches the current one); nothing plays until
    // the user starts it.
    void setPlayer(QMediaPlayer *player, bool isVideo);
    QMediaPlayer *player() const { return m_player; }
    QVideoWidget *videoWidget() const { return m_video; }
    ZPButton *playButton() const { return m_play; }
    ZPButton *fullScreenButton() const { return m_fullScreen; }
    QString timeText() const;

protected:
    // Esc or a double click on the full-screen video returns it to the pane.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void togglePlayback();
    void showPosition(qint64 position);
    void showPlaybackState();

    QPointer<QMediaPlayer> m_player;
    QList<QMetaObject::Connection> m_connections;
    QVideoWidget *m_video;
    ZPLabel *m_audioNote;
    ZPButton *m_play;
    QSlider *m_position;
    ZPLabel *m_time;
    ZPButton *m_fullScreen;
};
