#pragma once

#include <QSizeF>
#include <QtGlobal>

// One pairing of two PDFs compared page by page: page i of the left file
// with page i of the right file. The previews are drawn later, only for the
// rows near the visible part of the list; an item keeps each page's size so
// the list can lay out every row before any preview exists.
struct ZPPDFCompareItem {
    // i + 1 when the side has page i, else 0.
    qint64 leftPageNumber = 0;
    qint64 rightPageNumber = 0;
    // The row kinds of a text comparison: 0 same, 1 added, 2 removed, 3 modified.
    qint64 kind = 0;
    // In points; empty for a missing page or one whose size could not be read.
    QSizeF leftPageSize;
    QSizeF rightPageSize;

    friend bool operator==(const ZPPDFCompareItem &, const ZPPDFCompareItem &) = default;
};
