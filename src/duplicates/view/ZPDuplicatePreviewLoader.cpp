/*
 * Delivers thumbnails by path through thumbnailReady, either at once from the cache or after a
 * background read. A cached image is emitted before request() returns, so listeners must be
 * connected and ready by then.
 */
#include "duplicates/view/ZPDuplicatePreviewLoader.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// The cache holds about this many kilobytes of thumbnails (a 1024 x 768
// thumbnail takes 3 MB).
constexpr qsizetype kCacheKilobytes = 96 * 1024;

qsizetype costOf(const QImage &image)
{
    // Counted in kilobytes like the limit: 1024 x 768 at 4 bytes is 3072, so 32 of them fill the
    // cache. The minimum of 1 keeps null images from being free.
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

} // namespace

ZPDuplicatePreviewLoader::ZPDuplicatePreviewLoader(QObject *parent)
    : QObject(parent)
    , m_cache(kCacheKilobytes)
{
}

void ZPDuplicatePreviewLoader::request(const QString &path)
{
    if (const QImage *cached = m_cache.object(path)) {
        // Stops an earlier load, whose image is no longer wanted.
        m_runner.stop();
        Q_EMIT thumbnailReady(path, *cached);
        return;
    }
    // The work captures only the path; the cache is left to the completion step.
    m_runner.run([path](const ZPTaskContext &) { return thumbnailAtPath(path); },
                 [this, path](QImage image) {
                     // The cache owns the new image. Null results are stored too.
                     m_cache.insert(path, new QImage(image), costOf(image));
                     Q_EMIT thumbnailReady(path, image);
                 });
}

QImage ZPDuplicatePreviewLoader::thumbnailAtPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // When the size is unknown, the image is read unscaled.
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > kMaxThumbnailPixels)
        reader.setScaledSize(size.scaled(kMaxThumbnailPixels, kMaxThumbnailPixels, Qt::KeepAspectRatio));
    return reader.read();
}

QSize ZPDuplicatePreviewLoader::shownSize(const QSize &thumbnailSize)
{
    if (thumbnailSize.width() <= kMaxShownWidth && thumbnailSize.height() <= kMaxShownHeight)
        return thumbnailSize;
    // The smaller ratio fits both sides, and rounding down keeps within the limits. With limits of
    // 400 x 300, 1000 x 500 becomes 400 x 200.
    const double scale = std::min(double(kMaxShownWidth) / thumbnailSize.width(),
                                  double(kMaxShownHeight) / thumbnailSize.height());
    return {int(std::floor(thumbnailSize.width() * scale)), int(std::floor(thumbnailSize.height() * scale))};
}
