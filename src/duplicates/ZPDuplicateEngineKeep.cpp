/*
 * Chooses the copy to keep in each duplicate group and adds up figures over the groups. The
 * strategy number picks an ordering, the group's files are sorted in place by it, and the first
 * one is marked as kept. Both the order of the files and any earlier keep flags are therefore
 * overwritten. The statistics ignore those flags, while the reclaimable total depends on them and
 * should be asked for after they are set.
 */
#include "duplicates/ZPDuplicateEngine.h"

#include "store/ZPAppSettings.h"

#include <algorithm>

namespace {

constexpr qint64 kKeepOldest = 1;
constexpr qint64 kKeepLargest = 2;

using FileOrder = bool (*)(const ZPDuplicateFile &, const ZPDuplicateFile &);

bool newerFirst(const ZPDuplicateFile &left, const ZPDuplicateFile &right)
{
    // Strict, so that equal dates rank neither file first and the stable sort leaves them in
    // place.
    return left.modifiedDate > right.modifiedDate;
}

bool olderFirst(const ZPDuplicateFile &left, const ZPDuplicateFile &right)
{
    return left.modifiedDate < right.modifiedDate;
}

bool largerThenNewerFirst(const ZPDuplicateFile &left, const ZPDuplicateFile &right)
{
    // Where all sizes are equal, as ZPDuplicateFile expects within a group, the date alone decides
    // and the result matches newest first.
    if (left.fileSize != right.fileSize)
        return left.fileSize > right.fileSize;
    return newerFirst(left, right);
}

// Any strategy other than oldest and largest keeps the newest copy.
FileOrder orderForStrategy(qint64 strategy)
{
    switch (strategy) {
    case kKeepOldest: return olderFirst;
    case kKeepLargest: return largerThenNewerFirst;
    default: return newerFirst;
    }
}

} // namespace

void ZPDuplicateEngine::applyKeepStrategyToGroups(QList<ZPDuplicateGroup> &groups)
{
    applyKeepStrategyToGroups(groups, ZPAppSettings::shared()->duplicateKeepStrategy());
}

// Files with equal dates keep the order the scan found them in.
void ZPDuplicateEngine::applyKeepStrategyToGroups(QList<ZPDuplicateGroup> &groups, qint64 keepStrategy)
{
    const FileOrder order = orderForStrategy(keepStrategy);
    for (ZPDuplicateGroup &group : groups) {
        if (group.files.isEmpty())
            continue;
        std::stable_sort(group.files.begin(), group.files.end(), order);
        // Every file is written, not just the first, so that a flag left by an earlier strategy is
        // cleared.
        for (qsizetype index = 0; index < group.files.size(); ++index)
            group.files[index].keep = index == 0;
    }
}

ZPDuplicateScanStats ZPDuplicateEngine::statsForGroups(const QList<ZPDuplicateGroup> &groups)
{
    ZPDuplicateScanStats stats;
    for (const ZPDuplicateGroup &group : groups) {
        // The kept copy counts too: three files of 10 MB add 30 MB here, although removing two of
        // them frees at most 20 MB.
        const quint64 bytes = group.fileSize * quint64(group.files.size());
        switch (group.category) {
        case kCategoryImages: ++stats.imageGroups; stats.imageBytes += bytes; break;
        case kCategoryVideos: ++stats.videoGroups; stats.videoBytes += bytes; break;
        case kCategoryAudios: ++stats.audioGroups; stats.audioBytes += bytes; break;
        case kCategoryDocuments: ++stats.documentGroups; stats.documentBytes += bytes; break;
        case kCategoryArchives: ++stats.archiveGroups; stats.archiveBytes += bytes; break;
        default: ++stats.otherGroups; stats.otherBytes += bytes; break;
        }
    }
    return stats;
}

quint64 ZPDuplicateEngine::reclaimableBytesInGroups(const QList<ZPDuplicateGroup> &groups)
{
    quint64 total = 0;
    for (const ZPDuplicateGroup &group : groups)
        total += group.reclaimableSize();
    return total;
}
