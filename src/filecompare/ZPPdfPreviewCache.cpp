/*
 * Keeps m_byteCount in step with the images in m_previews: insert and remove adjust it by bytesOf,
 * and insert makes room through dropFarthestUntilFree before it stores anything. A key is held as
 * a preview or as a failure, not as both.
 */
#include "filecompare/ZPPdfPreviewCache.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <cstdlib>

ZPPdfPreviewCache::ZPPdfPreviewCache(qint64 byteLimit)
    : m_byteLimit(byteLimit)
{
}

bool ZPPdfPreviewCache::insert(const Key &key, const QImage &image)
{
    // An older image under this key must leave first, or its bytes would stay counted after it is
    // replaced.
    remove(key);
    m_failures.remove(key);
    const qint64 bytes = bytesOf(image);
    if (image.isNull() || bytes > m_byteLimit)
        return false;
    dropFarthestUntilFree(bytes);
    m_previews.insert(key, image);
    m_byteCount += bytes;
    return true;
}

void ZPPdfPreviewCache::insertFailure(const Key &key)
{
    remove(key);
    m_failures.insert(key);
}

QImage ZPPdfPreviewCache::preview(const Key &key) const
{
    return m_previews.value(key);
}

void ZPPdfPreviewCache::clear()
{
    m_previews.clear();
    m_failures.clear();
    m_byteCount = 0;
}

void ZPPdfPreviewCache::remove(const Key &key)
{
    const auto found = m_previews.constFind(key);
    if (found == m_previews.constEnd())
        return;
    m_byteCount -= bytesOf(*found);
    m_previews.erase(found);
}

void ZPPdfPreviewCache::dropFarthestUntilFree(qint64 neededBytes)
{
    if (m_byteCount + neededBytes <= m_byteLimit)
        return;
    QList<Key> keys = m_previews.keys();
    const qint64 focus = m_focusRow;
    // With the focus on row 10, rows 30, 2 and 11 lie 20, 8 and 1 away and are dropped in that
    // order, until the needed bytes fit.
    std::sort(keys.begin(), keys.end(), [focus](const Key &a, const Key &b) {
        return std::abs(a.row - focus) > std::abs(b.row - focus);
    });
    for (const Key &key : keys) {
        if (m_byteCount + neededBytes <= m_byteLimit)
            return;
        remove(key);
    }
}
