#pragma once

#include "extract/ZPFileAttributeRow.h"
#include "extract/ZPFileMeta.h"

#include <QList>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class ZPBackgroundRunner;
class ZPMediaPane;
struct ZPMediaPicture;

// The media mode: two panes side by side, each with a picture, a player or
// a placeholder and a caption. Pictures are decoded and the media rows of
// the information panel read in the background; players are created only
// for audio and video, and never start on their own.
class ZPMediaHost : public QWidget
{
    Q_OBJECT

public:
    // Work runs alongside the runner's current request and is dropped with it.
    ZPMediaHost(ZPBackgroundRunner *runner, QWidget *parent = nullptr);
    ~ZPMediaHost() override;

    void showPair(const QUrl &left, const QUrl &right, const std::optional<ZPFileMeta> &leftMeta,
                  const std::optional<ZPFileMeta> &rightMeta);
    // Reads the media rows again with newer facts of the two files.
    void reloadInfoRows(const std::optional<ZPFileMeta> &leftMeta, const std::optional<ZPFileMeta> &rightMeta);
    // The media rows of a side once read for the current pair.
    const std::optional<QList<ZPFileAttributeRow>> &infoRows(bool isLeft) const;
    // Pauses and drops both players and empties both panes' pictures.
    void stopMediaPlayback();
    void pauseMediaPlayback();

    ZPMediaPane *pane(bool isLeft) const { return isLeft ? m_left : m_right; }
    QMediaPlayer *player(bool isLeft) const { return isLeft ? m_leftPlayer : m_rightPlayer; }

Q_SIGNALS:
    void picturesShown();
    void infoRowsChanged();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    struct Pictures;
    struct Rows;
    void configurePane(bool isLeft, const QUrl &url);
    void startPlayer(bool isLeft, const QUrl &url);
    void showPicture(bool isLeft, const QUrl &url, const ZPMediaPicture &picture);
    void applyRows(Rows rows);

    ZPBackgroundRunner *m_runner;
    ZPMediaPane *m_left;
    ZPMediaPane *m_right;
    QPointer<QMediaPlayer> m_leftPlayer;
    QPointer<QMediaPlayer> m_rightPlayer;
    QUrl m_leftURL;
    QUrl m_rightURL;
    std::optional<QList<ZPFileAttributeRow>> m_leftRows;
    std::optional<QList<ZPFileAttributeRow>> m_rightRows;
};
