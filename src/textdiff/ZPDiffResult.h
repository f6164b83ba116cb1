#pragma once

#include "textdiff/ZPDiffRow.h"

#include <QList>

// The outcome of one text comparison.
struct ZPDiffResult {
    QList<ZPDiffRow> rows;
    qint64 addedCount = 0;
    qint64 removedCount = 0;
    qint64 modifiedCount = 0;
    qint64 sameCount = 0;
    bool binary = false;     // a side is not text: no rows, counts 0
    bool identical = false;  // text with no added, removed or modified row

    friend bool operator==(const ZPDiffResult &, const ZPDiffResult &) = default;
};
