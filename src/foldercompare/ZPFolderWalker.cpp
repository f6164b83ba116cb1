#include "foldercompare/ZPFolderWalker.h"

#include "core/ZPFolderReader.h"
#include "foldercompare/ZPFileName.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

struct ZPFolderWalker::Place {
    QString folder;    // absolute path
    QString relative;  // below the walked folder; kept only for progress
    quint32 index = ZPFolderListing::kRoot;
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

bool isAscii(const char *bytes, qsizetype length)
{
    for (qsizetype index = 0; index < length; ++index) {
        if (static_cast<unsigned char>(bytes[index]) >= 0x80)
            return false;
    }
    return true;
}

// `length` characters of `text` from `position` on, sharing them (one more
// reference to `text`'s characters) instead of copying them.
QString sharedPart(const QString &text, qsizetype position, qsizetype length)
{
    QString::DataPointer characters = text.data_ptr();
    characters.setBegin(characters.data() + position);
    characters.size = length;
    return QString(std::move(characters));
}

} // namespace

ZPFolderWalker::ZPFolderWalker(ZPFolderListing &listing, QSet<ZPFileIdentity> &visited, const Progress &progress,
                               const ZPScanOptions &options, const std::atomic_bool *stop)
    : m_listing(listing), m_visited(visited), m_progress(progress), m_options(options), m_stop(stop)
{
}

void ZPFolderWalker::walkRoot(const QString &folder, quint32 into, const QString &prefix)
{
    if (folder.isEmpty())
        return;
    const Place place{folder, prefix, into};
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

// The folder's entries are appended to the listing side by side. Their names
// are decoded into one string, each followed by a terminating NUL, and every
// entry's name shares its stretch of it: one allocation per folder, not one
// per entry. A change to a name copies it first, as for any shared string.
// Entries whose status cannot be read are passed over; a listing that fails
// part way leaves none.
bool ZPFolderWalker::listFolder(ZPFolderReader &reader, const Place &place)
{
    QString names;
    m_nameStarts.clear();
    const bool read = reader.visitEntries(m_options.includeHidden, ZPFolderReader::Afterwards::KeepOpen,
                                          [&](const ZPFolderReader::Listed &listed) {
        ZPListedEntry entry;
        entry.isDirectory = listed.type == ZPFolderReader::Type::Folder;
        if (!entry.isDirectory && !listed.hasStatus)
            return;
        entry.isSymbolicLink = listed.type == ZPFolderReader::Type::Link;
        if (!entry.isDirectory)
            entry.size = quint64(listed.status.st_size);
        m_nameStarts.push_back(names.size());
        if (isAscii(listed.name, listed.length))
            names.append(QLatin1StringView(listed.name, listed.length));
        else
            names.append(ZPFileName::decode(listed.name, listed.length));
        names.append(QChar(0));
        m_folderEntries.push_back(std::move(entry));
    });
    if (!read) {
        m_folderEntries.clear();
        recordUnreadable(place, reader.error());
        return false;
    }
    names.squeeze();
    for (size_t index = 0; index < m_folderEntries.size(); ++index) {
        const qsizetype end = index + 1 < m_nameStarts.size() ? m_nameStarts[index + 1] - 1 : names.size() - 1;
        m_folderEntries[index].name = sharedPart(names, m_nameStarts[index], end - m_nameStarts[index]);
    }
    const quint32 count = quint32(m_folderEntries.size());
    const quint32 first = m_listing.appendFolder(m_folderEntries);
    ZPListedEntry &folder = m_listing.at(place.index);
    folder.firstChild = first;
    folder.childCount = count;
    return true;
}

// The folder is read whole before its subfolders are walked; it stays open
// while they are, as each is opened by name inside it.
void ZPFolderWalker::walkFolder(ZPFolderReader &reader, const Place &place, int depth)
{
    if (!listFolder(reader, place))
        return;
    const ZPListedEntry &folder = m_listing.at(place.index);
    const quint32 end = folder.firstChild + folder.childCount;
    for (quint32 index = folder.firstChild; index < end; ++index) {
        if (isStopped())
            return;
        const ZPListedEntry &entry = m_listing.at(index);
        const QString relative = m_progress ? ZPFileName::join(place.relative, entry.name) : QString();
        if (m_progress)
            m_progress(relative);
        if (entry.isSymbolicLink && m_options.followSymlinks) {
            followLink(index, Place{ZPFileName::join(place.folder, entry.name), relative, index});
            continue;
        }
        if (!entry.isDirectory)
            continue;
        descend(reader, Place{ZPFileName::join(place.folder, entry.name), relative, index}, depth + 1);
        if (!reader.isOpen()) {
            recordUnreadable(place, reader.error());
            return;
        }
    }
}

std::unique_ptr<ZPFolderReader> ZPFolderWalker::listRoot(const QString &folder)
{
    if (folder.isEmpty())
        return nullptr;
    const Place place{folder, QString(), ZPFolderListing::kRoot};
    auto reader = std::make_unique<ZPFolderReader>(ZPFileName::encode(folder));
    if (!reader->isOpen()) {
        if (reader->error() != ELOOP && reader->error() != ENOTDIR)
            recordUnreadable(place, reader->error());
        return nullptr;
    }
    m_visited.insert(reader->identity());
    if (!listFolder(*reader, place))
        return nullptr;
    return reader;
}

void ZPFolderWalker::walkSubfolder(ZPFolderReader &parent, const QString &parentFolder, quint32 index)
{
    descend(parent, Place{ZPFileName::join(parentFolder, m_listing.at(index).name), QString(), index}, 1);
}

// A subfolder that turned into something else since it was listed is passed
// over without being counted as unreadable. Below kOpenFoldersKept levels the
// parent is closed while the subfolder is walked and found again through
// the subfolder's "..", so a deep walk holds a bounded number of folders open.
void ZPFolderWalker::descend(ZPFolderReader &parent, const Place &place, int depth)
{
    ZPFolderReader child(parent.descriptor(), ZPFileName::encode(m_listing.at(place.index).name),
                         ZPFolderReader::FinalLink::Refuse);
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
        m_listing.at(place.index).unreadable = true;
}

// A dangling link has no target to follow: it stays listed as the link.
// `place` is the link itself.
void ZPFolderWalker::followLink(quint32 index, const Place &place)
{
    const QByteArray target = canonicalNativePath(ZPFileName::encode(place.folder));
    struct stat status {};
    if (target.isEmpty() || ::stat(target.constData(), &status) != 0)
        return;
    const QString resolved = ZPFileName::decode(target);
    ZPListedEntry &entry = m_listing.at(index);
    entry.isDirectory = S_ISDIR(status.st_mode);
    entry.size = entry.isDirectory ? 0 : quint64(status.st_size);
    m_listing.setTarget(index, resolved);
    if (entry.isDirectory)
        walkRoot(resolved, index, place.relative);
}
