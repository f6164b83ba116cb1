#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QtGlobal>

// The page previews of a PDF comparison kept for drawing, bounded in bytes.
// When a new preview does not fit, the previews of the rows farthest from
// the row in view are dropped first; a preview larger than the whole bound is
// not kept. A page that failed to draw is remembered as failed, at no cost.
class ZPPdfPreviewCache
{
public:
    static constexpr qint64 kDefaultByteLimit = qint64(256) * 1024 * 1024;

    struct Key {
        bool left = true;
        qint64 row = 0;

        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.left, key.row); }
    };

    explicit ZPPdfPreviewCache(qint64 byteLimit = kDefaultByteLimit);

    qint64 byteLimit() const { return m_byteLimit; }
    qint64 byteCount() const { return m_byteCount; }

    // The row the user looks at: previews far from it go first.
    void setFocusRow(qint64 row) { m_focusRow = row; }
    // Keeps image as key's preview, replacing an older one; false when it is
    // larger than the whole bound.
    bool insert(const Key &key, const QImage &image);
    void insertFailure(const Key &key);
    // A null image when none is kept.
    QImage preview(const Key &key) const;
    bool contains(const Key &key) const { return m_previews.contains(key); }
    bool hasFailed(const Key &key) const { return m_failures.contains(key); }
    void clear();

    static qint64 bytesOf(const QImage &image) { return image.sizeInBytes(); }

private:
    void remove(const Key &key);
    void dropFarthestUntilFree(qint64 neededBytes);

    qint64 m_byteLimit;
    qint64 m_byteCount = 0;
    qint64 m_focusRow = 0;
    QHash<Key, QImage> m_previews;
    QSet<Key> m_failures;
};
