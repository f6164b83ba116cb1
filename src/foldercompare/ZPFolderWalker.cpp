#include "foldercompare/ZPFolderWalker.h"

#include "core/ZPFolderReader.h"
#include "foldercompare/ZPFileName.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

struct ZPFolderWalker::Place {
    QString folder;       // absolute path
    QString relative;     // below the walked folder
    QString entryFolder;  // as reached inside the walked folder
    // `folder` ends with `relative`, as everywhere outside followed links.
    bool endsWithRelative = false;
};

struct ZPFolderWalker::Entry {
    QByteArray nativeName;
    QString name;
    bool isDirectory = false;
    bool isSymbolicLink = false;
    quint64 size = 0;
};

namespace {

// Folders this deep and deeper are closed while their subfolders are walked.
constexpr int kOpenFoldersKept = 64;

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
    const Place place{folder, prefix, entryBase, prefix.isEmpty()};
    ZPFolderReader reader(ZPFileName::encode(folder));
    if (!reader.isOpen()) {
        if (reader.error() != ELOOP && reader.error() != ENOTDIR)
            recordUnreadable(place, reader.error());
        return;
    }
    // A root already walked reads as empty.
    if (m_visited.contains(reader.identity()))
        return;
    m_visited.insert(reader.identity());
    walkFolder(reader, place, 0);
}

// The entry's path below the walked folder; outside followed links it is the
// end of the absolute path and shares its characters.
QString ZPFolderWalker::relativePath(const Place &place, const QString &absolute, const QString &name)
{
    if (!place.endsWithRelative)
        return ZPFileName::join(place.relative, name);
    const qsizetype length = place.relative.isEmpty() ? name.size() : place.relative.size() + 1 + name.size();
    return sharedTail(absolute, absolute.size() - length);
}

// Entries whose status cannot be read are passed over.
QList<ZPFolderWalker::Entry> ZPFolderWalker::readFolder(ZPFolderReader &reader, const Place &place)
{
    QList<Entry> entries;
    const std::optional<std::vector<ZPFolderReader::Entry>> found =
        reader.readEntries(m_options.includeHidden, ZPFolderReader::Afterwards::KeepOpen);
    if (!found) {
        recordUnreadable(place, reader.error());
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

// The folder is read whole before its subfolders are walked; it stays open
// while they are, as each is opened by name inside it.
void ZPFolderWalker::walkFolder(ZPFolderReader &reader, const Place &place, int depth)
{
    const QList<Entry> entries = readFolder(reader, place);
    for (const Entry &entry : entries) {
        if (isStopped())
            return;
        const QString absolute = ZPFileName::join(place.folder, entry.name);
        const QString relative = relativePath(place, absolute, entry.name);
        // Outside followed links the entry path is the absolute path: share it.
        const QString entryPath =
            place.entryFolder.isSharedWith(place.folder) ? absolute : ZPFileName::join(place.entryFolder, entry.name);
        if (entry.isSymbolicLink && m_options.followSymlinks) {
            recordFollowedLink(entry, absolute, relative, entryPath);
            continue;
        }
        const bool isFolder = entry.isDirectory && !entry.isSymbolicLink;
        record({isFolder, relative, absolute, entryPath, entry.size});
        if (!isFolder)
            continue;
        descend(reader, entry, Place{absolute, relative, entryPath, place.endsWithRelative}, depth + 1);
        if (!reader.isOpen()) {
            recordUnreadable(place, reader.error());
            return;
        }
    }
}

// A subfolder that turned into something else since it was listed is passed
// over without being counted as unreadable. Below kOpenFoldersKept levels the
// parent is closed while the subfolder is walked and found again through
// the subfolder's "..", so a deep walk holds a bounded number of folders open.
void ZPFolderWalker::descend(ZPFolderReader &parent, const Entry &entry, const Place &place, int depth)
{
    ZPFolderReader child(parent.descriptor(), entry.nativeName, ZPFolderReader::FinalLink::Refuse);
    if (!child.isOpen()) {
        if (child.error() != ELOOP && child.error() != ENOTDIR)
            recordUnreadable(place, child.error());
        return;
    }
    const bool closesParent = depth > kOpenFoldersKept;
    if (closesParent)
        parent.suspend();
    walkFolder(child, place, depth);
    if (closesParent)
        parent.resumeAsParentOf(child.descriptor());
}

// Error 0 stands for a folder that was moved while it was read. A folder
// that no longer exists is reported, yet what the other side holds there is
// rightly one-sided.
void ZPFolderWalker::recordUnreadable(const Place &place, int error)
{
    const QString reason =
        error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("moved while it was read");
    m_unreadable.append(ZPUnreadablePath{place.folder, reason, true});
    if (error != ENOENT)
        m_unreadableRelative.append(place.relative);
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
