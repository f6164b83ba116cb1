#pragma once

#include "extract/ZPArchiveEntry.h"
#include "extract/ZPFileAttributeRow.h"

#include <QList>
#include <QString>
#include <QUrl>

// What the inspect mode shows of one file: the entries of a readable
// archive, or else the file's attribute rows, under a title. Reading it
// touches the disk, so it runs off the main thread. Widget-free.
struct ZPInspectSide {
    QString title;
    bool isArchive = false;
    // True when the entries are shown; false when the attribute rows are.
    bool listed = false;
    QList<ZPArchiveEntry> entries;
    QList<ZPFileAttributeRow> attributeRows;
    // The entries that are not folders.
    qsizetype fileEntryCount = 0;

    static ZPInspectSide readURL(const QUrl &url);

    // For each row, whether its value differs from the other side's value
    // of the same label. A label the other side lacks counts as an empty
    // value; nothing differs when the other side has no rows.
    static QList<bool> differingRows(const QList<ZPFileAttributeRow> &rows,
                                     const QList<ZPFileAttributeRow> &otherRows);
};
