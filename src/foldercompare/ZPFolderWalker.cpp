#include "foldercompare/ZPFolderWalker.h"

#include "core/ZPFolderReader.h"
#include "foldercompare/ZPFileName.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

struct ZPFolderWalker::Entry {
    QByteArray nativeName;
    QString name;
    bool isDirectory = false;
    bool isSymbolicLink = false;
    quint64 size = 0;
};

namespace {

// Every symbolic link in the path resolved and "." and ".." removed; empty
// when the path does not exist.
QByteArray canonicalNativePath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr)
        return {};
    return QByteArray(resolved);
}

} // namespace

ZPFolderWalker::ZPFolderWalker(ZPPathRecords &records, QSet<ZPFileIdentity> &visited, const Progress &progress,
                               const ZPScanOptions &options, const std::atomic_bool *stop)
    : m_records(records), m_visited(visited), m_progress(progress), m_options(options), m_stop(stop)
{
}

void ZPFolderWalker::walkRoot(const QString &folder, const QString &prefix, const QString &entryBase)
{
    if (folder.isEmpty())
        return;
    walkFolder(ZPFileName::encode(folder), folder, prefix, entryBase, true);
}

// A root already walked reads as empty. Entries whose status cannot be read
// are passed over; a folder that turned into something else since it was
// listed is too, without being counted as unreadable.
QList<ZPFolderWalker::Entry> ZPFolderWalker::readFolder(const QByteArray &nativeFolder, bool isRoot)
{
    QList<Entry> entries;
    ZPFolderReader reader(nativeFolder);
    if (!reader.isOpen()) {
        if (reader.error() != ELOOP && reader.error() != ENOTDIR)
            m_unreadable.append(ZPUnreadablePath::fromError(nativeFolder, reader.error(), true));
        return entries;
    }
    if (isRoot) {
        if (m_visited.contains(reader.identity()))
            return entries;
        m_visited.insert(reader.identity());
    }
    const std::optional<std::vector<ZPFolderReader::Entry>> found = reader.readEntries(m_options.includeHidden);
    if (!found) {
        m_unreadable.append(ZPUnreadablePath::fromError(nativeFolder, reader.error(), true));
        return entries;
    }
    entries.reserve(qsizetype(found->size()));
    for (const ZPFolderReader::Entry &listed : *found) {
        Entry entry;
        entry.isDirectory = listed.type == ZPFolderReader::Type::Folder;
        if (!entry.isDirectory && !listed.hasStatus)
            continue;
        entry.isSymbolicLink = listed.type == ZPFolderReader::Type::Link;
        if (!entry.isDirectory)
            entry.size = quint64(listed.status.st_size);
        if (entry.isDirectory)
            entry.nativeName = listed.name;
        entry.name = ZPFileName::decode(listed.name.constData(), listed.name.size());
        entries.append(std::move(entry));
    }
    return entries;
}

// The folder is read whole and closed before its subfolders are walked, so a
// deep tree holds one open folder at a time.
void ZPFolderWalker::walkFolder(const QByteArray &nativeFolder, const QString &folder,
                                const QString &relativeFolder, const QString &entryFolder, bool isRoot)
{
    const QList<Entry> entries = readFolder(nativeFolder, isRoot);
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
            walkFolder(ZPFolderReader::childPath(nativeFolder, entry.nativeName), absolute, relative, entryPath, false);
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
