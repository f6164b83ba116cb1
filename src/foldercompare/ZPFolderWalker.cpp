#include "foldercompare/ZPFolderWalker.h"

#include "foldercompare/ZPFileName.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

struct ZPFolderWalker::Entry {
    QByteArray nativeName;
    QString name;
    bool isDirectory = false;
    bool isSymbolicLink = false;
    quint64 size = 0;
};

namespace {

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

QByteArray nativeJoin(const QByteArray &folder, const QByteArray &name)
{
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith('/'))
        path.append('/');
    path.append(name);
    return path;
}

// Every symbolic link in the path resolved and "." and ".." removed; empty
// when the path does not exist.
QByteArray canonicalNativePath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr)
        return {};
    return QByteArray(resolved);
}

// Fills in type and size from the directory entry, asking the file system
// only where the entry does not tell (sizes, and types some file systems omit).
bool describeEntry(int folderDescriptor, const dirent *found, ZPFolderWalker::Entry &entry)
{
    if (found->d_type == DT_DIR) {
        entry.isDirectory = true;
        return true;
    }
    struct stat status {};
    if (::fstatat(folderDescriptor, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    entry.isDirectory = S_ISDIR(status.st_mode);
    entry.isSymbolicLink = S_ISLNK(status.st_mode);
    if (!entry.isDirectory)
        entry.size = quint64(status.st_size);
    return true;
}

} // namespace

ZPFolderWalker::ZPFolderWalker(ZPPathRecords &records, QSet<QString> &visited, const Progress &progress,
                               const ZPScanOptions &options, const std::atomic_bool *stop)
    : m_records(records), m_visited(visited), m_progress(progress), m_options(options), m_stop(stop)
{
}

void ZPFolderWalker::walkRoot(const QString &folder, const QString &prefix, const QString &entryBase)
{
    if (folder.isEmpty())
        return;
    const QByteArray nativeFolder = ZPFileName::encode(folder);
    const QByteArray canonical = canonicalNativePath(nativeFolder);
    if (!canonical.isEmpty()) {
        const QString canonicalPath = ZPFileName::decode(canonical);
        if (m_visited.contains(canonicalPath))
            return;
        m_visited.insert(canonicalPath);
    }
    walkFolder(nativeFolder, folder, prefix, entryBase);
}

QList<ZPFolderWalker::Entry> ZPFolderWalker::readFolder(const QByteArray &nativeFolder) const
{
    QList<Entry> entries;
    const int descriptor = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return entries;
    DIR *folder = ::fdopendir(descriptor);
    if (folder == nullptr) {
        ::close(descriptor);
        return entries;
    }
    while (const dirent *found = ::readdir(folder)) {
        if (isDotOrDotDot(found->d_name) || (!m_options.includeHidden && found->d_name[0] == '.'))
            continue;
        Entry entry;
        if (!describeEntry(descriptor, found, entry))
            continue;
        const qsizetype nameLength = qsizetype(std::strlen(found->d_name));
        if (entry.isDirectory)
            entry.nativeName = QByteArray(found->d_name, nameLength);
        entry.name = ZPFileName::decode(found->d_name, nameLength);
        entries.append(std::move(entry));
    }
    ::closedir(folder);
    return entries;
}

// The folder is read whole and closed before its subfolders are walked, so a
// deep tree holds one open folder at a time.
void ZPFolderWalker::walkFolder(const QByteArray &nativeFolder, const QString &folder,
                                const QString &relativeFolder, const QString &entryFolder)
{
    const QList<Entry> entries = readFolder(nativeFolder);
    for (const Entry &entry : entries) {
        if (isStopped())
            return;
        const QString relative = ZPFileName::join(relativeFolder, entry.name);
        const QString absolute = ZPFileName::join(folder, entry.name);
        // Outside followed links the entry path is the absolute path: share it.
        const QString entryPath = entryFolder.isSharedWith(folder) ? absolute : ZPFileName::join(entryFolder, entry.name);
        if (entry.isSymbolicLink && m_options.followSymlinks) {
            recordFollowedLink(entry, absolute, relative, entryPath);
            continue;
        }
        record({entry.isDirectory && !entry.isSymbolicLink, relative, absolute, entryPath, entry.size});
        if (entry.isDirectory && !entry.isSymbolicLink)
            walkFolder(nativeJoin(nativeFolder, entry.nativeName), absolute, relative, entryPath);
    }
}

void ZPFolderWalker::recordFollowedLink(const Entry &entry, const QString &absolute, const QString &relative,
                                        const QString &entryPath)
{
    const QByteArray target = canonicalNativePath(ZPFileName::encode(absolute));
    struct stat status {};
    if (target.isEmpty() || ::stat(target.constData(), &status) != 0) {
        // A dangling link has no target to follow: it is compared as the link.
        record({false, relative, absolute, entryPath, entry.size});
        return;
    }
    const QString resolved = ZPFileName::decode(target);
    const bool isDirectory = S_ISDIR(status.st_mode);
    record({isDirectory, relative, resolved, entryPath, isDirectory ? 0 : quint64(status.st_size)});
    if (isDirectory)
        walkRoot(resolved, relative, entryPath);
}

void ZPFolderWalker::record(ZPPathRecord &&record)
{
    if (m_progress)
        m_progress(record.relative);
    m_records.append(std::move(record));
}
