#pragma once

#include "ui/ZPBoxView.h"

#include <QImage>

class QMediaPlayer;
class QMovie;
class QStackedLayout;
class ZPImageView;
class ZPLabel;
class ZPPlayerView;

// One side of the media mode: a card with the picture or the player of one
// file, or a placeholder saying why there is none, and a caption below.
class ZPMediaPane : public ZPBoxView
{
    Q_OBJECT

public:
    explicit ZPMediaPane(QWidget *parent = nullptr);

    // Empty: no picture, no player, no placeholder, no caption.
    void reset();
    void showImage(const QImage &image, QMovie *movie);
    void showPlayer(QMediaPlayer *player, bool isVideo);
    // The placeholder's text, with an optional second line naming the reason.
    void showPlaceholder(const QString &text, const QString &reason = QString());
    void setCaption(const QString &caption);

    ZPImageView *imageView() const { return m_image; }
    // None until the pane first shows audio or video.
    ZPPlayerView *playerView() const { return m_player; }
    QString caption() const;
    QString placeholder() const;
    QString placeholderReason() const;
    bool isShowingImage() const;
    bool isShowingPlayer() const;

private:
    ZPPlayerView *ensurePlayerView();

    QStackedLayout *m_stack;
    ZPImageView *m_image;
    ZPPlayerView *m_player = nullptr;
    QWidget *m_placeholderView;
    ZPLabel *m_placeholder;
    ZPLabel *m_reason;
    ZPLabel *m_caption;
};
