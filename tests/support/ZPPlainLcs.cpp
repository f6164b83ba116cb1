/*
 * Computes two reference alignments of line lists, giving for each left line the index of its
 * right partner or -1. Both compare normalized keys and keep partners in rising order. The first
 * finds a longest common subsequence by filling a table and walking back; the second takes the
 * earliest free match and never reconsiders.
 */
#include "support/ZPPlainLcs.h"

#include "textdiff/ZPDiffEngine.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

enum Direction : quint8 { Left = 0, Up = 1, Diagonal = 2 };

} // namespace

QList<qint64> ZPPlainLcs::map(const QStringList &a, const QStringList &b, const ZPLineOptions &options)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // With either side empty the result is an empty list, not one -1 per left line.
    if (n == 0 || m == 0)
        return {};

    QStringList keysA;
    QStringList keysB;
    for (const QString &item : a)
        keysA.append(ZPDiffEngine::normalizeLine(item, options));
    for (const QString &item : b)
        keysB.append(ZPDiffEngine::normalizeLine(item, options));

    // Slot 0 is the border before the first right line and stays 0. Two rows are enough for
    // scores, but the walk back needs the direction of every cell.
    std::vector<qint32> previous(size_t(m + 1), 0);
    std::vector<qint32> current(size_t(m + 1), 0);
    std::vector<quint8> directions(size_t(n * m));
    for (qsizetype i = 1; i <= n; ++i) {
        std::fill(current.begin(), current.end(), 0);
        for (qsizetype j = 1; j <= m; ++j) {
            quint8 &direction = directions[size_t((i - 1) * m + (j - 1))];
            if (keysA[i - 1] == keysB[j - 1]) {
                current[size_t(j)] = previous[size_t(j - 1)] + 1;
                direction = Diagonal;
            } else if (previous[size_t(j)] >= current[size_t(j - 1)]) {
                // The tie rule decides which of several equally long alignments comes out. For x,
                // y against y, x the last cell ties and goes up, so x is matched and the result is
                // 1, -1.
                current[size_t(j)] = previous[size_t(j)];
                direction = Up;
            } else {
                current[size_t(j)] = current[size_t(j - 1)];
                direction = Left;
            }
        }
        std::swap(previous, current);
    }

    QList<qint64> result(n, -1);
    qsizetype i = n;
    qsizetype j = m;
    while (i > 0 && j > 0) {
        switch (directions[size_t((i - 1) * m + (j - 1))]) {
        case Up: --i; break;
        case Left: --j; break;
        default:
            result[i - 1] = j - 1;
            --i;
            --j;
        }
    }
    return result;
}

QList<qint64> ZPPlainGreedy::map(const QStringList &a, const QStringList &b, const ZPLineOptions &options)
{
    QHash<QString, QList<qsizetype>> positions;
    for (qsizetype index = 0; index < b.size(); ++index)
        positions[ZPDiffEngine::normalizeLine(b[index], options)].append(index);
    QList<qint64> result;
    qsizetype cursor = 0;
    for (const QString &item : a) {
        // Positions were appended in rising order, as the binary search requires. For x, y, x
        // against x, x, y the matches are 0 and 2; the cursor is then 3, so the last x gets -1.
        const QList<qsizetype> candidates = positions.value(ZPDiffEngine::normalizeLine(item, options));
        const auto found = std::lower_bound(candidates.begin(), candidates.end(), cursor);
        if (found == candidates.end()) {
            result.append(-1);
        } else {
            result.append(*found);
            cursor = *found + 1;
        }
    }
    return result;
}
