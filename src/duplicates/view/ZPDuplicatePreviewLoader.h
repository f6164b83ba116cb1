#pragma once

#include "ui/ZPBackgroundRunner.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>

// Thumbnails of the files the preview shows, read off the main thread with
// the image's orientation applied and kept in a cache, so the group list
// never waits on an image.
class ZPDuplicatePreviewLoader : public QObject
{
    Q_OBJECT

public:
    // A thumbnail is at most this many pixels on its long side.
    static constexpr int kMaxThumbnailPixels = 1024;
    // Thumbnails larger than this are shown scaled down to fit it.
    static constexpr int kMaxShownWidth = 640;
    static constexpr int kMaxShownHeight = 220;

    explicit ZPDuplicatePreviewLoader(QObject *parent = nullptr);

    // Answers through thumbnailReady: at once from the cache, else once read;
    // a null image when the file is no image that can be read. A newer
    // request drops the answer of an older one still being read.
    void request(const QString &path);
    void clearCache() { m_cache.clear(); }

    // Background-safe: the thumbnail of a file, or a null image.
    static QImage thumbnailAtPath(const QString &path);
    // The size a thumbnail is shown at: scaled by min(640 / width,
    // 220 / height), rounded down, when it exceeds either.
    static QSize shownSize(const QSize &thumbnailSize);

Q_SIGNALS:
    void thumbnailReady(const QString &path, const QImage &image);

private:
    ZPBackgroundRunner m_runner;
    QCache<QString, QImage> m_cache;
};
