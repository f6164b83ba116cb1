/*
 * Turns a file URL into plain data for display: the entries of an archive when they can be listed,
 * otherwise a table of file attributes. An archive that fails to list, or lists as empty, falls
 * through to the attribute rows under a title giving the error. differingRows then compares the
 * rows of two such sides, matching them by label and not by position.
 */
#include "filecompare/ZPInspectSide.h"

#include "extract/ZPArchiveEngine.h"
#include "filecompare/ZPFileInfoPanel.h"
#include "ui/ZPTheme.h"

#include <QHash>

ZPInspectSide ZPInspectSide::readURL(const QUrl &url)
{
    ZPInspectSide side;
    side.isArchive = ZPArchiveEngine::isArchiveURL(url);
    if (side.isArchive) {
        ZPArchiveListing listing = ZPArchiveEngine::listingForURL(url);
        if (listing.success && !listing.entries.isEmpty()) {
            side.title = QStringLiteral("%1 items  ·  %2")
                             .arg(listing.entries.size())
                             .arg(ZPTheme::formatBytes(listing.totalBytes));
            side.listed = true;
            for (const ZPArchiveEntry &entry : std::as_const(listing.entries)) {
                if (!entry.isDirectory)
                    ++side.fileEntryCount;
            }
            // Moved last, because the title and the file count above still read the listing.
            side.entries = std::move(listing.entries);
            return side;
        }
        side.title = listing.errorMessage.isEmpty() ? QStringLiteral("Could not list this archive")
                                                    : listing.errorMessage;
    } else {
        side.title = QStringLiteral("File information");
    }
    side.attributeRows = ZPArchiveEngine::attributeRowsForURL(url);
    return side;
}

QList<bool> ZPInspectSide::differingRows(const QList<ZPFileAttributeRow> &rows,
                                         const QList<ZPFileAttributeRow> &otherRows)
{
    // When a label occurs twice on the other side, the later row's value replaces the earlier one.
    QHash<QString, QString> other;
    for (const ZPFileAttributeRow &row : otherRows)
        other.insert(row.label, row.value.isEmpty() ? QStringLiteral("\u2014") : row.value);
    QList<bool> differing;
    differing.reserve(rows.size());
    for (const ZPFileAttributeRow &row : rows) {
        // The result runs parallel to rows, one flag per row in the same order.
        differing.append(!otherRows.isEmpty()
                         && !ZPFileInfoPanel::infoValuesEqual(row.value, other.value(row.label)));
    }
    return differing;
}
