#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

// A picture decoded for a media pane, off the main thread: the image
// (scaled down when it is larger than a pane can show), the file's own
// pixel size, whether it is animated, or why it could not be decoded.
// Widget-free.
struct ZPMediaPicture {
    QImage image;
    QSize pixelSize;
    bool animated = false;
    // One sentence naming the reason; empty when the picture decoded.
    QString failure;

    bool isValid() const { return !image.isNull(); }

    // longestSide bounds the decoded image; the pixel size is the file's.
    static ZPMediaPicture decodeURL(const QUrl &url, int longestSide);
};
