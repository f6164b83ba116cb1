#pragma once

#include <QString>
#include <QtGlobal>

// One aligned line pair of a text comparison.
struct ZPDiffRow {
    enum Kind : qint64 { Same = 0, Added = 1, Removed = 2, Modified = 3 };

    qint64 kind = Same;
    qint64 leftNumber = 0;   // 1-based; 0 when the row has no left line
    qint64 rightNumber = 0;  // 1-based; 0 when the row has no right line
    QString leftText;        // as read, not normalised; empty without a left line
    QString rightText;

    friend bool operator==(const ZPDiffRow &, const ZPDiffRow &) = default;
};
