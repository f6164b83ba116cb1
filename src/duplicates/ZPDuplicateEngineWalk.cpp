#include "duplicates/ZPDuplicateEngine.h"

#include "duplicates/ZPDuplicateWalkState.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The walk reports its count once per this many recorded files.
constexpr qint64 kListingReportInterval = 24;

struct FolderEntry {
    QByteArray name;
    unsigned char type = DT_UNKNOWN;
    struct stat status {};
    bool hasStatus = false;
};

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void noteUnreadable(ZPDuplicateWalkState &state, const QByteArray &nativePath, int error, bool isFolder)
{
    state.unreadable.append(ZPUnreadablePath{QFile::decodeName(nativePath), systemReason(error), isFolder});
}

bool isHiddenName(const char *name)
{
    return name[0] == '.';
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

ZPFileIdentity identityOf(const struct stat &status)
{
    return ZPFileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

unsigned char entryTypeOf(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return DT_DIR;
    if (S_ISREG(status.st_mode))
        return DT_REG;
    if (S_ISLNK(status.st_mode))
        return DT_LNK;
    return DT_UNKNOWN;
}

QByteArray childPath(const QByteArray &folder, const QByteArray &name)
{
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith('/'))
        path.append('/');
    path.append(name);
    return path;
}

// Reads a folder's entries, sorted by name, with the status of every entry
// that is not a folder (read relative to the open folder, which is cheap).
// False when the folder cannot be read or was entered before.
bool readFolder(const QByteArray &nativePath, int openFlags, ZPDuplicateWalkState &state, std::vector<FolderEntry> &entries)
{
    const int descriptor = ::open(nativePath.constData(), openFlags | O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ELOOP && errno != ENOTDIR)
            noteUnreadable(state, nativePath, errno, true);
        return false;
    }
    struct stat folderStatus {};
    if (::fstat(descriptor, &folderStatus) != 0 || state.visited.contains(identityOf(folderStatus))) {
        ::close(descriptor);
        return false;
    }
    state.visited.insert(identityOf(folderStatus));

    DIR *folder = ::fdopendir(descriptor);
    if (!folder) {
        noteUnreadable(state, nativePath, errno, true);
        ::close(descriptor);
        return false;
    }
    while (const dirent *entry = ::readdir(folder)) {
        if (isDotOrDotDot(entry->d_name) || (!state.includeHidden && isHiddenName(entry->d_name)))
            continue;
        FolderEntry found{QByteArray(entry->d_name), entry->d_type, {}, false};
        if (found.type != DT_DIR && found.type != DT_LNK) {
            found.hasStatus = ::fstatat(descriptor, entry->d_name, &found.status, AT_SYMLINK_NOFOLLOW) == 0;
            if (found.hasStatus)
                found.type = entryTypeOf(found.status);
        }
        entries.push_back(std::move(found));
    }
    ::closedir(folder);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry &left, const FolderEntry &right) { return left.name < right.name; });
    return true;
}

void recordFile(const QByteArray &nativePath, const struct stat &status, ZPDuplicateWalkState &state)
{
    const ZPFileIdentity identity = identityOf(status);
    if (state.seen.contains(identity))
        return;
    state.seen.insert(identity);
    if (status.st_size <= 0)
        return;
    const qint64 modifiedMSecs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000;
    state.files.push_back(ZPDuplicateScanRecord{nativePath, quint64(status.st_size), modifiedMSecs, false, {}, {}});
    ++state.listed;
    if (state.recorded)
        state.recorded(qsizetype(state.files.size()) - 1);
    if (state.progressBlock && state.listed % kListingReportInterval == 0) {
        const double fraction = std::min(0.18, (1.0 - std::exp(-double(state.listed) / 400.0)) * 0.16 + 0.02);
        state.progressBlock(QStringLiteral("Finding files… %1").arg(state.listed), fraction);
    }
}

// A followed symbolic link: a folder is walked (once), a regular file
// recorded under its resolved path, anything else left alone.
void followLink(const QByteArray &nativePath, ZPDuplicateWalkState &state)
{
    char *resolved = ::realpath(nativePath.constData(), nullptr);
    if (!resolved)
        return;
    const QByteArray target(resolved);
    std::free(resolved);
    struct stat status {};
    if (::stat(target.constData(), &status) != 0)
        return;
    if (S_ISDIR(status.st_mode))
        ZPDuplicateEngine::collectFilesFromURL(target, state);
    else if (S_ISREG(status.st_mode))
        ZPDuplicateEngine::addCollectedFileURL(target, state);
}

// Walks one folder's entries in name order, each folder's contents right
// after the folder itself. Subfolders are opened without following a link,
// so a folder swapped for a link while the walk runs is not entered.
void walkFolder(const QByteArray &nativePath, int openFlags, ZPDuplicateWalkState &state)
{
    std::vector<FolderEntry> entries;
    if (!readFolder(nativePath, openFlags, state, entries))
        return;
    for (const FolderEntry &entry : entries) {
        if (state.isStopped())
            return;
        const QByteArray path = childPath(nativePath, entry.name);
        switch (entry.type) {
        case DT_DIR: walkFolder(path, O_NOFOLLOW, state); break;
        case DT_LNK:
            if (state.followSymlinks)
                followLink(path, state);
            break;
        case DT_REG:
            if (entry.hasStatus)
                recordFile(path, entry.status, state);
            else
                ZPDuplicateEngine::addCollectedFileURL(path, state);
            break;
        default: break;  // fifos, sockets and devices are never opened
        }
    }
}

} // namespace

void ZPDuplicateEngine::collectFilesFromURL(const QUrl &url, ZPDuplicateWalkState &state)
{
    collectFilesFromURL(QFile::encodeName(url.toLocalFile()), state);
}

void ZPDuplicateEngine::collectFilesFromURL(const QByteArray &nativePath, ZPDuplicateWalkState &state)
{
    if (nativePath.isEmpty())
        return;
    walkFolder(nativePath, 0, state);
}

void ZPDuplicateEngine::addCollectedFileURL(const QByteArray &nativePath, ZPDuplicateWalkState &state)
{
    if (nativePath.isEmpty())
        return;
    struct stat status {};
    if (::lstat(nativePath.constData(), &status) != 0) {
        noteUnreadable(state, nativePath, errno, false);
        return;
    }
    if (S_ISREG(status.st_mode))
        recordFile(nativePath, status, state);
}
