/*
 * Builds the section's labels and messages from plain values, with no state kept between calls.
 * Byte counts and dates are formatted by the theme, category names come from the engine, and the
 * helpers above the methods share the plural and path-list wording. The chip title carries a
 * newline because the chip splits its text there into two lines.
 */
#include "duplicates/view/ZPDuplicateFinderTexts.h"

#include "duplicates/ZPDuplicateEngine.h"
#include "ui/ZPTheme.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The strategy values that get a title of their own; any other value reads as "keep newest".
constexpr qint64 kKeepOldest = 1;
constexpr qint64 kKeepLargest = 2;
// Paths named one by one in a message before "and N more".
constexpr qsizetype kNamedFailureLimit = 5;
constexpr qsizetype kNamedUnreadableLimit = 20;

// Lets one switch pick a category's group count and bytes together, so the two cannot come from
// different categories.
struct CategoryTotals {
    qint64 groups = 0;
    quint64 bytes = 0;
};

CategoryTotals totalsOf(qint64 category, const ZPDuplicateScanStats &stats)
{
    switch (category) {
    case ZPDuplicateEngine::kCategoryImages: return {stats.imageGroups, stats.imageBytes};
    case ZPDuplicateEngine::kCategoryVideos: return {stats.videoGroups, stats.videoBytes};
    case ZPDuplicateEngine::kCategoryAudios: return {stats.audioGroups, stats.audioBytes};
    case ZPDuplicateEngine::kCategoryDocuments: return {stats.documentGroups, stats.documentBytes};
    case ZPDuplicateEngine::kCategoryArchives: return {stats.archiveGroups, stats.archiveBytes};
    // Takes the last category and also a tag outside the known ones.
    default: return {stats.otherGroups, stats.otherBytes};
    }
}

QString countOf(qsizetype count, const char *singular, const char *plural)
{
    // Just 1 takes the singular: "1 file", but "0 files" and "2 files".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

QString pathLines(const QList<std::pair<QString, QString>> &entries, qsizetype limit)
{
    QStringList lines;
    // Both texts go in through one arg call, which does not scan inserted text again. A path
    // containing "%2" therefore stays as it is.
    for (qsizetype index = 0; index < std::min(entries.size(), limit); ++index)
        lines.append(QStringLiteral("%1 — %2").arg(entries[index].first, entries[index].second));
    // With 23 entries and a limit of 20 the text has 20 paths and then "and 3 more"; with exactly
    // 20 there is no extra line.
    if (entries.size() > limit)
        lines.append(QStringLiteral("and %1 more").arg(entries.size() - limit));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString ZPDuplicateFinderTexts::chipTitle(qint64 category, const ZPDuplicateScanStats &stats)
{
    const CategoryTotals totals = totalsOf(category, stats);
    return QStringLiteral("%1\n%2 groups · %3")
        .arg(ZPDuplicateEngine::categoryTitle(category))
        .arg(totals.groups)
        .arg(ZPTheme::formatBytes(totals.bytes));
}

QString ZPDuplicateFinderTexts::summary(qsizetype visibleGroupCount, quint64 reclaimableBytes)
{
    return QStringLiteral("%1 duplicate groups · %2 recoverable")
        .arg(visibleGroupCount)
        .arg(ZPTheme::formatBytes(reclaimableBytes));
}

QString ZPDuplicateFinderTexts::removeAllTitle(quint64 reclaimableBytes)
{
    return QStringLiteral("Remove %1 of duplicates").arg(ZPTheme::formatBytes(reclaimableBytes));
}

QString ZPDuplicateFinderTexts::autoSelectTitle(qint64 keepStrategy)
{
    switch (keepStrategy) {
    case kKeepOldest: return QStringLiteral("Auto-select: keep oldest");
    case kKeepLargest: return QStringLiteral("Auto-select: keep largest");
    default: return QStringLiteral("Auto-select: keep newest");
    }
}

QString ZPDuplicateFinderTexts::previewTitle(const ZPDuplicateGroup *current, qsizetype selectedCount)
{
    // The null test comes before any use of the group. The controller passes null and 0 when no
    // group is shown.
    if (!current || selectedCount == 0)
        return QStringLiteral("Preview");
    if (selectedCount >= 2)
        return QStringLiteral("Preview  %1  ·  %2 groups selected").arg(current->displayName).arg(selectedCount);
    return QStringLiteral("Preview  %1  ·  %2").arg(current->displayName, ZPTheme::formatBytes(current->fileSize));
}

QString ZPDuplicateFinderTexts::removeCurrentTitle(qsizetype selectedCount)
{
    if (selectedCount >= 2)
        return QStringLiteral("Remove current duplicates (%1 groups)").arg(selectedCount);
    return QStringLiteral("Remove current duplicates");
}

// The line always begins with 1: the row shows the group's combined size
// in its own label.
QString ZPDuplicateFinderTexts::groupDetail(const ZPDuplicateGroup &group)
{
    return QStringLiteral("%1 each · %2 copies · keep %3 · remove %4")
        .arg(1)
        .arg(group.files.size())
        .arg(group.keepCount())
        .arg(group.removeCount());
}

QString ZPDuplicateFinderTexts::groupSize(const ZPDuplicateGroup &group)
{
    // Counts kept copies too, unlike the reclaimable size: three copies of 500 bytes give 1500.
    // One fileSize serves the whole group.
    return ZPTheme::formatBytes(group.fileSize * quint64(group.files.size()));
}

QString ZPDuplicateFinderTexts::fileDetail(const ZPDuplicateFile &file)
{
    return QStringLiteral("%1   %2").arg(ZPTheme::formatBytes(file.fileSize), ZPTheme::formatDate(file.modifiedDate));
}

QString ZPDuplicateFinderTexts::historyTitle(const QList<QUrl> &folders)
{
    // Names the first folder, however many were scanned. The file name is empty for the root
    // folder or a path ending in a slash, and the title then says "folders".
    const QString name = folders.isEmpty() ? QString() : QFileInfo(folders.front().toLocalFile()).fileName();
    return QStringLiteral("Duplicates in %1").arg(name.isEmpty() ? QStringLiteral("folders") : name);
}

QString ZPDuplicateFinderTexts::percentage(double fraction)
{
    // Clamped first, so 1.2 reads "100%" and -0.1 reads "0%". The result has no decimals: 0.42
    // gives "42%".
    return QStringLiteral("%1%").arg(std::clamp(fraction, 0.0, 1.0) * 100.0, 0, 'f', 0);
}

QString ZPDuplicateFinderTexts::progressStatus(const QString &status)
{
    return status.isEmpty() ? QStringLiteral("Scanning…") : status;
}

QString ZPDuplicateFinderTexts::confirmRemovalMessage(qsizetype fileCount)
{
    return QStringLiteral("%1 files will be moved to the Trash.").arg(fileCount);
}

QString ZPDuplicateFinderTexts::loseEveryCopyMessage(qsizetype groupCount, qsizetype fileCount)
{
    // The two counts differ in scope: the caller passes the groups losing every copy, but the
    // files of the whole plan. One such group in a plan of 5 files speaks of "1 group" and "its
    // files", then of "5 files".
    return QStringLiteral("Every copy of %1 is marked for removal: no copy of %2 will be left outside the Trash. "
                          "%3 will be moved to the Trash.")
        .arg(countOf(groupCount, "group", "groups"), groupCount == 1 ? QStringLiteral("its files")
                                                                      : QStringLiteral("their files"),
             countOf(fileCount, "file", "files"));
}

QString ZPDuplicateFinderTexts::unreadableSummary(qsizetype count)
{
    return QStringLiteral("%1 could not be read and %2 left out of the scan.")
        .arg(countOf(count, "item", "items"), count == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

QString ZPDuplicateFinderTexts::unreadableList(const QList<ZPUnreadablePath> &unreadable)
{
    QList<std::pair<QString, QString>> entries;
    for (const ZPUnreadablePath &entry : unreadable)
        entries.append({entry.path, entry.reason});
    return pathLines(entries, kNamedUnreadableLimit);
}

QString ZPDuplicateFinderTexts::removalFailureMessage(const ZPDuplicateRemovalOutcome &outcome)
{
    // Failures become the same path and reason pairs as unreadable paths, so both lists read
    // alike.
    QList<std::pair<QString, QString>> entries;
    for (const ZPRemovalFailure &failure : outcome.failures)
        entries.append({failure.path, failure.reason});
    return QStringLiteral("%1 of %2 files stayed where they were:\n%3")
        .arg(outcome.failures.size())
        .arg(outcome.movedCount + outcome.failures.size())
        .arg(pathLines(entries, kNamedFailureLimit));
}
