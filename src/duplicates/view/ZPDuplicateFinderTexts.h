#pragma once

#include "duplicates/ZPDuplicateGroup.h"
#include "duplicates/ZPDuplicateScanStats.h"
#include "core/ZPUnreadablePath.h"
#include "duplicates/view/ZPDuplicateRemover.h"

#include <QList>
#include <QString>
#include <QUrl>

// Every text the Duplicate Finder builds from its state, in one place so
// that each can be checked without a window.
class ZPDuplicateFinderTexts
{
public:
    ZPDuplicateFinderTexts() = delete;

    // "Images\n3 groups · 1.50 MB": the chip of one category (1 to 6).
    static QString chipTitle(qint64 category, const ZPDuplicateScanStats &stats);
    // "12 duplicate groups · 4.00 MB recoverable"
    static QString summary(qsizetype visibleGroupCount, quint64 reclaimableBytes);
    // "Remove 4.00 MB of duplicates"
    static QString removeAllTitle(quint64 reclaimableBytes);
    // "Auto-select: keep newest", "… keep oldest", "… keep largest".
    static QString autoSelectTitle(qint64 keepStrategy);
    // "Preview", "Preview  a.jpg  ·  1.50 MB", "Preview  a.jpg  ·  3 groups selected".
    static QString previewTitle(const ZPDuplicateGroup *current, qsizetype selectedCount);
    // "Remove current duplicates", "Remove current duplicates (3 groups)".
    static QString removeCurrentTitle(qsizetype selectedCount);
    // "1 each · 3 copies · keep 1 · remove 2"
    static QString groupDetail(const ZPDuplicateGroup &group);
    // The bytes of every copy of the group.
    static QString groupSize(const ZPDuplicateGroup &group);
    // "1.50 MB   Mar 4, 2026"
    static QString fileDetail(const ZPDuplicateFile &file);
    // "Duplicates in Photos"
    static QString historyTitle(const QList<QUrl> &folders);
    // "42%"
    static QString percentage(double fraction);
    static QString progressStatus(const QString &status);

    static QString confirmRemovalMessage(qsizetype fileCount);
    static QString loseEveryCopyMessage(qsizetype groupCount, qsizetype fileCount);
    // "3 items could not be read and were left out of the scan."
    static QString unreadableSummary(qsizetype count);
    // "path — reason" per line, the first 20, then "and N more".
    static QString unreadableList(const QList<ZPUnreadablePath> &unreadable);
    // How many copies stayed, with the first five paths and reasons.
    static QString removalFailureMessage(const ZPDuplicateRemovalOutcome &outcome);
};
