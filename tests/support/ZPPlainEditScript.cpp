/*
 * Counts the fewest line removals and additions that turn one list into the other, comparing lines
 * by their normalized keys, so lines that differ only in what the options ignore cost nothing.
 */
#include "support/ZPPlainEditScript.h"

#include "textdiff/ZPDiffEngine.h"

#include <vector>

qint64 ZPPlainEditScript::length(const QStringList &a, const QStringList &b, const ZPLineOptions &options)
{
    QStringList keysA;
    QStringList keysB;
    for (const QString &item : a)
        keysA.append(ZPDiffEngine::normalizeLine(item, options));
    for (const QString &item : b)
        keysB.append(ZPDiffEngine::normalizeLine(item, options));

    const qint64 n = keysA.size();
    const qint64 m = keysB.size();
    // Leaves room for one neighbour beyond the outermost diagonals. With n = 2 and m = 1 the
    // offset is 4, and diagonals -4 to 4 use slots 0 to 8.
    const qint64 offset = n + m + 1;
    std::vector<qint64> furthest(size_t(2 * offset + 1), 0);
    for (qint64 cost = 0; cost <= n + m; ++cost) {
        // Steps of two keep to diagonals of the cost's own parity, so the neighbours read here
        // still hold the previous cost's points.
        for (qint64 diagonal = -cost; diagonal <= cost; diagonal += 2) {
            const bool comesFromAbove = diagonal == -cost
                || (diagonal != cost && furthest[size_t(offset + diagonal - 1)] < furthest[size_t(offset + diagonal + 1)]);
            qint64 x = comesFromAbove ? furthest[size_t(offset + diagonal + 1)]
                                      : furthest[size_t(offset + diagonal - 1)] + 1;
            qint64 y = x - diagonal;
            while (x < n && y < m && keysA[x] == keysB[y]) {
                ++x;
                ++y;
            }
            furthest[size_t(offset + diagonal)] = x;
            if (x >= n && y >= m)
                return cost;
        }
    }
    return n + m;
}
