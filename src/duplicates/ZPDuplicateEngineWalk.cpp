#include "duplicates/ZPDuplicateEngine.h"

#include "core/ZPFolderReader.h"
#include "duplicates/ZPDuplicateWalkState.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

// The walk reports its count once per this many recorded files.
constexpr qint64 kListingReportInterval = 24;

void noteUnreadable(ZPDuplicateWalkState &state, const QByteArray &nativePath, int error, bool isFolder)
{
    state.unreadable.append(ZPUnreadablePath::fromError(nativePath, error, isFolder));
}

// A folder's entries sorted by name, or none when the folder cannot be read
// or was entered before. A folder that turned into a link or a file since it
// was listed is passed over without a word.
std::optional<std::vector<ZPFolderReader::Entry>> readFolder(const QByteArray &nativePath,
                                                             ZPFolderReader::FinalLink finalLink,
                                                             ZPDuplicateWalkState &state)
{
    ZPFolderReader reader(nativePath, finalLink);
    if (!reader.isOpen()) {
        if (reader.error() != ELOOP && reader.error() != ENOTDIR)
            noteUnreadable(state, nativePath, reader.error(), true);
        return std::nullopt;
    }
    if (state.visited.contains(reader.identity()))
        return std::nullopt;
    state.visited.insert(reader.identity());
    std::optional<std::vector<ZPFolderReader::Entry>> entries = reader.readEntries(state.includeHidden);
    if (!entries) {
        noteUnreadable(state, nativePath, reader.error(), true);
        return std::nullopt;
    }
    std::sort(entries->begin(), entries->end(),
              [](const ZPFolderReader::Entry &left, const ZPFolderReader::Entry &right) { return left.name < right.name; });
    return entries;
}

void recordFile(const QByteArray &nativePath, const struct stat &status, ZPDuplicateWalkState &state)
{
    const ZPFileIdentity identity = ZPFolderReader::identityOf(status);
    if (state.seen.contains(identity))
        return;
    state.seen.insert(identity);
    if (status.st_size <= 0)
        return;
    const qint64 modifiedMSecs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000;
    const qint64 modifiedNSecs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    state.files.push_back(ZPDuplicateScanRecord{nativePath, quint64(status.st_size), modifiedMSecs, false, {}, {},
                                                identity, modifiedNSecs, quint64(status.st_nlink)});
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
void walkFolder(const QByteArray &nativePath, ZPFolderReader::FinalLink finalLink, ZPDuplicateWalkState &state)
{
    const std::optional<std::vector<ZPFolderReader::Entry>> entries = readFolder(nativePath, finalLink, state);
    if (!entries)
        return;
    for (const ZPFolderReader::Entry &entry : *entries) {
        if (state.isStopped())
            return;
        const QByteArray path = ZPFolderReader::childPath(nativePath, entry.name);
        switch (entry.type) {
        case ZPFolderReader::Type::Folder: walkFolder(path, ZPFolderReader::FinalLink::Refuse, state); break;
        case ZPFolderReader::Type::Link:
            if (state.followSymlinks)
                followLink(path, state);
            break;
        case ZPFolderReader::Type::File:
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
    walkFolder(nativePath, ZPFolderReader::FinalLink::Follow, state);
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
