#include "duplicates/ZPDuplicateEngine.h"

#include "duplicates/ZPDuplicateDigestStages.h"
#include "duplicates/ZPDuplicateWalkState.h"
#include "foldercompare/ZPFileName.h"
#include "store/ZPAppSettings.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

void report(const ZPDuplicateEngine::ProgressBlock &progressBlock, const QString &status, double fraction)
{
    if (progressBlock)
        progressBlock(status, fraction);
}

ZPDuplicateFile fileOf(const ZPDuplicateScanRecord &record, const QString &finalHex)
{
    ZPDuplicateFile file;
    file.path = ZPFileName::decode(record.nativePath);
    file.fileSize = record.size;
    file.modifiedDate = QDateTime::fromMSecsSinceEpoch(record.modifiedMSecs, Qt::UTC);
    file.sha256 = record.fullDigest ? ZPDuplicateEngine::hexFromDigest(*record.fullDigest) : finalHex;
    file.identity = record.identity;
    file.modifiedNSecs = record.modifiedNSecs;
    file.linkCount = record.linkCount;
    return file;
}

ZPDuplicateGroup groupOf(const ZPDuplicateDigestStages::Match &match)
{
    ZPDuplicateGroup group;
    group.groupKey = ZPDuplicateEngine::hexFromDigest(match.digest);
    group.fileSize = match.records.front()->size;
    for (const ZPDuplicateScanRecord *record : match.records)
        group.files.append(fileOf(*record, group.groupKey));
    const QString firstPath = group.files.front().path;
    const QString firstName = QFileInfo(firstPath).fileName();
    group.displayName = firstName.isEmpty() ? QStringLiteral("Group") : firstName;
    group.category = ZPDuplicateEngine::categoryForPath(firstPath);
    return group;
}

// The display groups of every set of identical files, in the order of the
// size groups they came from (so ties in the display order fall the same
// way every time), built while later groups are still being hashed.
QList<ZPDuplicateGroup> groupsOf(ZPDuplicateDigestStages &stages, const ZPDuplicateEngine::ProgressBlock &progressBlock)
{
    std::vector<std::pair<qsizetype, ZPDuplicateGroup>> taken;
    stages.takeMatches(progressBlock, [&taken](qsizetype groupOrdinal, const ZPDuplicateDigestStages::Match &match) {
        taken.emplace_back(groupOrdinal, groupOf(match));
    });
    std::stable_sort(taken.begin(), taken.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    QList<ZPDuplicateGroup> groups;
    groups.reserve(qsizetype(taken.size()));
    for (auto &[groupOrdinal, group] : taken)
        groups.append(std::move(group));
    return groups;
}

// The order file managers show names in: case-insensitive, digit runs by
// their value. The C locale collates by code point only, so a user without a
// locale gets English collation rather than file10 before file2.
QCollator displayNameCollator()
{
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                               : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Larger files first; equal sizes by display name.
void sortForDisplay(QList<ZPDuplicateGroup> &groups)
{
    const QCollator collator = displayNameCollator();
    std::stable_sort(groups.begin(), groups.end(), [&collator](const ZPDuplicateGroup &left, const ZPDuplicateGroup &right) {
        if (left.fileSize != right.fileSize)
            return left.fileSize > right.fileSize;
        return collator.compare(left.displayName, right.displayName) < 0;
    });
}

} // namespace

QList<ZPDuplicateGroup> ZPDuplicateEngine::scanURLs(const QList<QUrl> &urls, const ProgressBlock &progressBlock,
                                                    QList<ZPUnreadablePath> *unreadable)
{
    return scanURLs(urls, scanOptionsFromSettings(), progressBlock, nullptr, unreadable);
}

ZPDuplicateScanOptions ZPDuplicateEngine::scanOptionsFromSettings()
{
    const ZPAppSettings *settings = ZPAppSettings::shared();
    return ZPDuplicateScanOptions{settings->scanOptions(), settings->duplicateKeepStrategy()};
}

QList<ZPDuplicateGroup> ZPDuplicateEngine::scanURLs(const QList<QUrl> &urls, const ZPDuplicateScanOptions &options,
                                                    const ProgressBlock &progressBlock, const std::atomic_bool *stop,
                                                    QList<ZPUnreadablePath> *unreadable)
{
    ZPDuplicateWalkState state;
    // One core walks while the others hash; once the walk is over this thread
    // hashes too. Declared after the records it hashes, so its threads stop
    // before they go.
    ZPDuplicateDigestStages stages(std::max(1, QThread::idealThreadCount() - 1), stop);
    state.includeHidden = options.scan.includeHidden;
    state.followSymlinks = options.scan.followSymlinks;
    state.stop = stop;
    state.progressBlock = progressBlock;
    state.recorded = [&state, &stages](qsizetype recordIndex) { stages.recordAdded(state.files[size_t(recordIndex)]); };

    report(progressBlock, QStringLiteral("Finding files…"), 0.01);
    for (const QUrl &url : urls)
        collectFilesFromURL(url, state);
    report(progressBlock, QStringLiteral("Found %1 files").arg(state.files.size()), 0.2);
    stages.finishListing();

    QList<ZPDuplicateGroup> groups = groupsOf(stages, progressBlock);
    if (unreadable)
        unreadable->clear();
    if (state.isStopped())
        return {};
    sortForDisplay(groups);
    applyKeepStrategyToGroups(groups, options.keepStrategy);
    if (unreadable)
        *unreadable = state.unreadable + stages.unreadable();
    report(progressBlock, QStringLiteral("Finishing…"), 1.0);
    return groups;
}
