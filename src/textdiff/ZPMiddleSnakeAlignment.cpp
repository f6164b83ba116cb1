#include "textdiff/ZPMiddleSnakeAlignment.h"

#include "core/ZPLargePages.h"

#include <algorithm>
#include <limits>

namespace {

// The part of both sequences still to align: left [xBegin, xEnd), right [yBegin, yEnd).
struct Range {
    qint64 xBegin;
    qint64 xEnd;
    qint64 yBegin;
    qint64 yEnd;
};

struct Point {
    qint64 x;
    qint64 y;
};

// Lines that occur nowhere on the other side can never be matched, so they
// are left out of the search: two files with nothing in common cost nothing,
// and each kept line remembers its place in the whole sequence.
struct KeptLines {
    std::vector<quint32> ids;
    std::vector<qint64> positions;
};

KeptLines keptLines(const std::vector<quint32> &own, qint64 begin, qint64 end, const std::vector<quint8> &isOnOtherSide)
{
    KeptLines kept;
    for (qint64 index = begin; index < end; ++index) {
        const quint32 id = own[size_t(index)];
        if (isOnOtherSide[id]) {
            kept.ids.push_back(id);
            kept.positions.push_back(index);
        }
    }
    return kept;
}

std::vector<quint8> idsIn(const std::vector<quint32> &sequence, qint64 begin, qint64 end, quint32 idCount)
{
    std::vector<quint8> present(idCount, 0);
    for (qint64 index = begin; index < end; ++index)
        present[sequence[size_t(index)]] = 1;
    return present;
}

// The edit cost past which a search gives up on meeting the other one: about
// the square root of the number of diagonals, and never below 4,096.
qint64 costCapFor(qint64 diagonalCount)
{
    qint64 cap = 1;
    for (qint64 rest = diagonalCount; rest != 0; rest >>= 2)
        cap <<= 1;
    return std::max<qint64>(cap, 4096);
}

class MiddleSnakeSearch
{
public:
    MiddleSnakeSearch(const std::vector<quint32> &a, const std::vector<quint32> &b, QList<qint64> &matches)
        : m_a(a)
        , m_b(b)
        , m_matches(matches)
        , m_offset(qint64(b.size()) + 1)
        , m_forward(a.size() + b.size() + 3)
        , m_backward(a.size() + b.size() + 3)
        , m_costCap(costCapFor(qint64(a.size() + b.size()) + 3))
    {
    }

    void alignAll()
    {
        std::vector<Range> pending = {{0, qint64(m_a.size()), 0, qint64(m_b.size())}};
        while (!pending.empty()) {
            Range range = pending.back();
            pending.pop_back();
            matchEnds(range);
            if (range.xBegin == range.xEnd || range.yBegin == range.yEnd)
                continue;
            const Point split = splitPoint(range);
            const bool splitsTheRange = (split.x != range.xBegin || split.y != range.yBegin)
                && (split.x != range.xEnd || split.y != range.yEnd);
            if (!splitsTheRange)
                continue;
            pending.push_back({split.x, range.xEnd, split.y, range.yEnd});
            pending.push_back({range.xBegin, split.x, range.yBegin, split.y});
        }
    }

private:
    // Matches the common start and end of the range and narrows it to the rest.
    void matchEnds(Range &range)
    {
        while (range.xBegin < range.xEnd && range.yBegin < range.yEnd && same(range.xBegin, range.yBegin)) {
            m_matches[qsizetype(range.xBegin)] = range.yBegin;
            ++range.xBegin;
            ++range.yBegin;
        }
        while (range.xBegin < range.xEnd && range.yBegin < range.yEnd && same(range.xEnd - 1, range.yEnd - 1)) {
            --range.xEnd;
            --range.yEnd;
            m_matches[qsizetype(range.xEnd)] = range.yEnd;
        }
    }

    bool same(qint64 x, qint64 y) const { return m_a[size_t(x)] == m_b[size_t(y)]; }

    qint64 &forwardAt(qint64 diagonal) { return m_forward[size_t(diagonal + m_offset)]; }
    qint64 &backwardAt(qint64 diagonal) { return m_backward[size_t(diagonal + m_offset)]; }

    // Diagonal k holds the points with x - y = k. The forward search keeps, per
    // diagonal, the furthest x a path of the current cost reaches from the
    // range's start; the backward search the smallest x from its end. Where
    // they overlap on a diagonal, a shortest path runs through that point.
    // The range neither starts nor ends with a match.
    Point splitPoint(const Range &range)
    {
        const qint64 lowestDiagonal = range.xBegin - range.yEnd;
        const qint64 highestDiagonal = range.xEnd - range.yBegin;
        const qint64 forwardMiddle = range.xBegin - range.yBegin;
        const qint64 backwardMiddle = range.xEnd - range.yEnd;
        const bool isOddDelta = ((forwardMiddle - backwardMiddle) & 1) != 0;
        qint64 forwardLow = forwardMiddle;
        qint64 forwardHigh = forwardMiddle;
        qint64 backwardLow = backwardMiddle;
        qint64 backwardHigh = backwardMiddle;
        forwardAt(forwardMiddle) = range.xBegin;
        backwardAt(backwardMiddle) = range.xEnd;

        for (qint64 cost = 1;; ++cost) {
            if (forwardLow > lowestDiagonal)
                forwardAt(--forwardLow - 1) = -1;
            else
                ++forwardLow;
            if (forwardHigh < highestDiagonal)
                forwardAt(++forwardHigh + 1) = -1;
            else
                --forwardHigh;
            for (qint64 diagonal = forwardHigh; diagonal >= forwardLow; diagonal -= 2) {
                const qint64 fromBelow = forwardAt(diagonal - 1);
                const qint64 fromAbove = forwardAt(diagonal + 1);
                qint64 x = fromBelow >= fromAbove ? fromBelow + 1 : fromAbove;
                qint64 y = x - diagonal;
                while (x < range.xEnd && y < range.yEnd && same(x, y)) {
                    ++x;
                    ++y;
                }
                forwardAt(diagonal) = x;
                if (isOddDelta && backwardLow <= diagonal && diagonal <= backwardHigh && backwardAt(diagonal) <= x)
                    return {x, y};
            }

            if (backwardLow > lowestDiagonal)
                backwardAt(--backwardLow - 1) = std::numeric_limits<qint64>::max();
            else
                ++backwardLow;
            if (backwardHigh < highestDiagonal)
                backwardAt(++backwardHigh + 1) = std::numeric_limits<qint64>::max();
            else
                --backwardHigh;
            for (qint64 diagonal = backwardHigh; diagonal >= backwardLow; diagonal -= 2) {
                const qint64 fromBelow = backwardAt(diagonal - 1);
                const qint64 fromAbove = backwardAt(diagonal + 1);
                qint64 x = fromBelow < fromAbove ? fromBelow : fromAbove - 1;
                qint64 y = x - diagonal;
                while (range.xBegin < x && range.yBegin < y && same(x - 1, y - 1)) {
                    --x;
                    --y;
                }
                backwardAt(diagonal) = x;
                if (!isOddDelta && forwardLow <= diagonal && diagonal <= forwardHigh && x <= forwardAt(diagonal))
                    return {x, y};
            }

            if (cost >= m_costCap)
                return furthestReach(range, forwardLow, forwardHigh, backwardLow, backwardHigh);
        }
    }

    // The point either search has carried furthest from its own corner,
    // counted in steps along both sequences.
    Point furthestReach(const Range &range, qint64 forwardLow, qint64 forwardHigh, qint64 backwardLow,
                        qint64 backwardHigh)
    {
        Point forwardBest{range.xBegin, range.yBegin};
        for (qint64 diagonal = forwardHigh; diagonal >= forwardLow; diagonal -= 2) {
            qint64 x = std::min(forwardAt(diagonal), range.xEnd);
            qint64 y = x - diagonal;
            if (y > range.yEnd) {
                x = range.yEnd + diagonal;
                y = range.yEnd;
            }
            if (x + y > forwardBest.x + forwardBest.y)
                forwardBest = {x, y};
        }
        Point backwardBest{range.xEnd, range.yEnd};
        for (qint64 diagonal = backwardHigh; diagonal >= backwardLow; diagonal -= 2) {
            qint64 x = std::max(backwardAt(diagonal), range.xBegin);
            qint64 y = x - diagonal;
            if (y < range.yBegin) {
                x = range.yBegin + diagonal;
                y = range.yBegin;
            }
            if (x + y < backwardBest.x + backwardBest.y)
                backwardBest = {x, y};
        }
        const qint64 forwardProgress = forwardBest.x + forwardBest.y - range.xBegin - range.yBegin;
        const qint64 backwardProgress = range.xEnd + range.yEnd - backwardBest.x - backwardBest.y;
        return forwardProgress >= backwardProgress ? forwardBest : backwardBest;
    }

    const std::vector<quint32> &m_a;
    const std::vector<quint32> &m_b;
    QList<qint64> &m_matches;
    qint64 m_offset;
    std::vector<qint64> m_forward;
    std::vector<qint64> m_backward;
    qint64 m_costCap;
};

} // namespace

QList<qint64> ZPMiddleSnakeAlignment::map(const std::vector<quint32> &a, const std::vector<quint32> &b, quint32 idCount)
{
    QList<qint64> map;
    map.reserve(qsizetype(a.size()));
    ZPLargePages::adviseForCapacity(map);
    map.resize(qsizetype(a.size()), -1);

    qint64 begin = 0;
    qint64 leftEnd = qint64(a.size());
    qint64 rightEnd = qint64(b.size());
    while (begin < leftEnd && begin < rightEnd && a[size_t(begin)] == b[size_t(begin)]) {
        map[qsizetype(begin)] = begin;
        ++begin;
    }
    while (begin < leftEnd && begin < rightEnd && a[size_t(leftEnd - 1)] == b[size_t(rightEnd - 1)]) {
        --leftEnd;
        --rightEnd;
        map[qsizetype(leftEnd)] = rightEnd;
    }
    if (begin == leftEnd || begin == rightEnd)
        return map;

    const KeptLines left = keptLines(a, begin, leftEnd, idsIn(b, begin, rightEnd, idCount));
    const KeptLines right = keptLines(b, begin, rightEnd, idsIn(a, begin, leftEnd, idCount));
    QList<qint64> keptMap(qsizetype(left.ids.size()), -1);
    MiddleSnakeSearch(left.ids, right.ids, keptMap).alignAll();
    for (qsizetype index = 0; index < keptMap.size(); ++index) {
        if (keptMap[index] >= 0)
            map[qsizetype(left.positions[size_t(index)])] = right.positions[size_t(keptMap[index])];
    }
    return map;
}
