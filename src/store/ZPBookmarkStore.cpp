/*
 * Keeps a mutex-guarded hash from local path to URL, filled by rememberURL() and
 * startAccessingPath() and emptied by stopAll().
 */
#include "store/ZPBookmarkStore.h"

ZPBookmarkStore *ZPBookmarkStore::shared()
{
    static ZPBookmarkStore *const instance = new ZPBookmarkStore;
    return instance;
}

void ZPBookmarkStore::rememberURL(const QUrl &location)
{
    if (location.isEmpty())
        return;
    // Rebuilding the URL from its path drops any query or fragment. A URL that is not a local file
    // yields an empty path and is ignored below.
    const QUrl filePathLocation = location.isLocalFile() ? QUrl::fromLocalFile(location.toLocalFile()) : location;
    const QString path = filePathLocation.toLocalFile();
    if (path.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    m_accessed.insert(path, filePathLocation);
}

bool ZPBookmarkStore::startAccessingPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    // An entry stored by rememberURL() is kept, not replaced.
    if (!m_accessed.contains(path))
        m_accessed.insert(path, QUrl::fromLocalFile(path));
    return true;
}

void ZPBookmarkStore::stopAll()
{
    QMutexLocker lock(&m_mutex);
    m_accessed.clear();
}

QUrl ZPBookmarkStore::locationForPath(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_accessed.value(path);
}

qsizetype ZPBookmarkStore::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_accessed.size();
}
