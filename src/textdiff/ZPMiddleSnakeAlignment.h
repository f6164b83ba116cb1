#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

// A shortest edit script between two sequences of interned line ids in memory
// linear in their length: the greedy O(ND) search run from both ends at once,
// split at the middle snake where the two searches meet, each half solved the
// same way. A search that passes the cost cap without meeting splits at the
// furthest point either side has reached instead, so inputs that share almost
// nothing stay bounded in time at the price of a longer script.
class ZPMiddleSnakeAlignment
{
public:
    // One entry per left item: the index of the matched right item, or -1.
    static QList<qint64> map(const std::vector<quint32> &a, const std::vector<quint32> &b, quint32 idCount);
};
