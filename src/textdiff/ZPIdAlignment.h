#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

// Alignment of two sequences of interned line ids. Both maps have one entry
// per left item: the index of the matched right item, or -1.
class ZPIdAlignment
{
public:
    // The longest-common-subsequence alignment that a byte-per-cell dynamic
    // programme with ties going "up" and a walk back from the last cell gives,
    // computed with a bit-parallel programme over 64-bit words: one bit per
    // cell instead of a byte, and 64 cells per machine operation.
    static QList<qint64> exactMap(const std::vector<quint32> &a, const std::vector<quint32> &b, quint32 idCount);

    // Single pass: each left item takes the first right item with its id at
    // or after the cursor, which then moves past it.
    static QList<qint64> greedyMap(const std::vector<quint32> &a, const std::vector<quint32> &b, quint32 idCount);
};
