/*
 * Aligns two id sequences by divide and conquer with Myers' middle-snake search, in memory linear
 * in their lengths. map() matches the common start and end, drops ids the other side lacks and
 * passes the rest to MiddleSnakeSearch. alignAll() then works through a stack of ranges, matching
 * the ends of each and cutting what remains at splitPoint(). Matches are recorded solely from
 * equal ends; the search just chooses where to cut. Finally map() translates positions in the
 * reduced sequences back to the full ones.
 */
#include "textdiff/ZPMiddleSnakeAlignment.h"

#include "core/ZPLargePages.h"

#include <algorithm>
#include <limits>

namespace {

// The part of both sequences still to align: left [xBegin, xEnd), right [yBegin, yEnd).
struct Range {
    std::int64_t xBegin;
    std::int64_t xEnd;
    std::int64_t yBegin;
    std::int64_t yEnd;
};

// A cut between items: left items before x and right items before y belong to the first part.
struct Point {
    std::int64_t x;
    std::int64_t y;
};

// Lines that occur nowhere on the other side can never be matched, so they
// are left out of the search: two files with nothing in common cost nothing,
// and each kept line remembers its place in the whole sequence.
struct KeptLines {
    std::vector<std::uint32_t> ids;
    std::vector<std::int64_t> positions;
};

// Both lists grow in step and in ascending order, so an increasing map between kept lines stays
// increasing once translated back.
KeptLines keptLines(const std::vector<std::uint32_t> &own, std::int64_t begin, std::int64_t end, const std::vector<std::uint8_t> &isOnOtherSide)
{
    KeptLines kept;
    for (std::int64_t index = begin; index < end; ++index) {
        const std::uint32_t id = own[size_t(index)];
        if (isOnOtherSide[id]) {
            kept.ids.push_back(id);
            kept.positions.push_back(index);
        }
    }
    return kept;
}

// One flag per id, so every id must be below idCount. An id that occurs only outside [begin, end)
// counts as absent.
std::vector<std::uint8_t> idsIn(const std::vector<std::uint32_t> &sequence, std::int64_t begin, std::int64_t end, std::uint32_t idCount)
{
    std::vector<std::uint8_t> present(idCount, 0);
    for (std::int64_t index = begin; index < end; ++index)
        present[sequence[size_t(index)]] = 1;
    return present;
}

// The edit cost past which a search gives up on meeting the other one: about
// the square root of the number of diagonals, and never below 4,096.
std::int64_t costCapFor(std::int64_t diagonalCount)
{
    // Doubles once per base-4 digit, which lands above the square root and at most at twice it:
    // 100,000,000 diagonals have 14 such digits and give 16,384.
    std::int64_t cap = 1;
    for (std::int64_t rest = diagonalCount; rest != 0; rest >>= 2)
        cap <<= 1;
    return std::max<std::int64_t>(cap, 4096);
}

class MiddleSnakeSearch
{
public:
    // Keeps references, so all three vectors must outlive the search. matches needs one entry per
    // item of a, preset to -1, because unmatched items are never written.
    MiddleSnakeSearch(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b, std::vector<std::int64_t> &matches)
        : m_a(a)
        , m_b(b)
        , m_matches(matches)
        , m_offset(std::int64_t(b.size()) + 1)
        , m_forward(a.size() + b.size() + 3)
        , m_backward(a.size() + b.size() + 3)
        , m_costCap(costCapFor(std::int64_t(a.size() + b.size()) + 3))
    {
    }

    void alignAll()
    {
        std::vector<Range> pending = {{0, std::int64_t(m_a.size()), 0, std::int64_t(m_b.size())}};
        while (!pending.empty()) {
            Range range = pending.back();
            pending.pop_back();
            matchEnds(range);
            if (range.xBegin == range.xEnd || range.yBegin == range.yEnd)
                continue;
            const Point split = splitPoint(range);
            // A cut at either corner would push the same range again and loop forever, so what is
            // left of such a range stays unmatched.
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
            m_matches[size_t(range.xBegin)] = range.yBegin;
            ++range.xBegin;
            ++range.yBegin;
        }
        // Runs on what the first loop left, so no item is matched twice: with left 5 5 and right
        // 5, the first loop uses up the only right item.
        while (range.xBegin < range.xEnd && range.yBegin < range.yEnd && same(range.xEnd - 1, range.yEnd - 1)) {
            --range.xEnd;
            --range.yEnd;
            m_matches[size_t(range.xEnd)] = range.yEnd;
        }
    }

    bool same(std::int64_t x, std::int64_t y) const { return m_a[size_t(x)] == m_b[size_t(y)]; }

    std::int64_t &forwardAt(std::int64_t diagonal) { return m_forward[size_t(diagonal + m_offset)]; }
    std::int64_t &backwardAt(std::int64_t diagonal) { return m_backward[size_t(diagonal + m_offset)]; }

    // Diagonal k holds the points with x - y = k. The forward search keeps, per
    // diagonal, the furthest x a path of the current cost reaches from the
    // range's start; the backward search the smallest x from its end. Where
    // they overlap on a diagonal, a shortest path runs through that point.
    // The range neither starts nor ends with a match.
    Point splitPoint(const Range &range)
    {
        const std::int64_t lowestDiagonal = range.xBegin - range.yEnd;
        const std::int64_t highestDiagonal = range.xEnd - range.yBegin;
        const std::int64_t forwardMiddle = range.xBegin - range.yBegin;
        const std::int64_t backwardMiddle = range.xEnd - range.yEnd;
        // The cost of an edit script is odd exactly when the two lengths differ by an odd number.
        // An odd total is met after a forward step (cost c against c - 1), an even one after a
        // backward step (c against c), so each pass tests for overlap in its own case.
        const bool isOddDelta = ((forwardMiddle - backwardMiddle) & 1) != 0;
        std::int64_t forwardLow = forwardMiddle;
        std::int64_t forwardHigh = forwardMiddle;
        std::int64_t backwardLow = backwardMiddle;
        std::int64_t backwardHigh = backwardMiddle;
        // Cost 0 reaches just the two corners, since matchEnds() has left no match to slide along
        // there.
        forwardAt(forwardMiddle) = range.xBegin;
        backwardAt(backwardMiddle) = range.xEnd;

        for (std::int64_t cost = 1;; ++cost) {
            // The band widens by one diagonal per cost, with -1 beyond it so that an unreached
            // neighbour never wins. At the edge of the range it shrinks instead, which keeps the
            // step of 2 on the diagonals whose parity fits this cost.
            if (forwardLow > lowestDiagonal)
                forwardAt(--forwardLow - 1) = -1;
            else
                ++forwardLow;
            if (forwardHigh < highestDiagonal)
                forwardAt(++forwardHigh + 1) = -1;
            else
                --forwardHigh;
            for (std::int64_t diagonal = forwardHigh; diagonal >= forwardLow; diagonal -= 2) {
                const std::int64_t fromBelow = forwardAt(diagonal - 1);
                const std::int64_t fromAbove = forwardAt(diagonal + 1);
                // Coming from diagonal - 1 skips a left item (x grows), from diagonal + 1 a right
                // item (y grows). On a tie the left skip reaches further: 4 and 4 give 5 rather
                // than 4.
                std::int64_t x = fromBelow >= fromAbove ? fromBelow + 1 : fromAbove;
                std::int64_t y = x - diagonal;
                while (x < range.xEnd && y < range.yEnd && same(x, y)) {
                    ++x;
                    ++y;
                }
                forwardAt(diagonal) = x;
                // The band test ensures that backwardAt() holds a value of this search; the arrays
                // are reused between ranges and keep old entries elsewhere.
                if (isOddDelta && backwardLow <= diagonal && diagonal <= backwardHigh && backwardAt(diagonal) <= x)
                    return {x, y};
            }

            // Mirrors the forward pass: smaller x is better here, so the unreached neighbour holds
            // the largest value.
            if (backwardLow > lowestDiagonal)
                backwardAt(--backwardLow - 1) = std::numeric_limits<std::int64_t>::max();
            else
                ++backwardLow;
            if (backwardHigh < highestDiagonal)
                backwardAt(++backwardHigh + 1) = std::numeric_limits<std::int64_t>::max();
            else
                --backwardHigh;
            for (std::int64_t diagonal = backwardHigh; diagonal >= backwardLow; diagonal -= 2) {
                const std::int64_t fromBelow = backwardAt(diagonal - 1);
                const std::int64_t fromAbove = backwardAt(diagonal + 1);
                std::int64_t x = fromBelow < fromAbove ? fromBelow : fromAbove - 1;
                std::int64_t y = x - diagonal;
                while (range.xBegin < x && range.yBegin < y && same(x - 1, y - 1)) {
                    --x;
                    --y;
                }
                backwardAt(diagonal) = x;
                if (!isOddDelta && forwardLow <= diagonal && diagonal <= forwardHigh && x <= forwardAt(diagonal))
                    return {x, y};
            }

            // Bounds the time spent on very different inputs. A cut chosen here still gives a
            // valid alignment, but perhaps not the shortest script.
            if (cost >= m_costCap)
                return furthestReach(range, forwardLow, forwardHigh, backwardLow, backwardHigh);
        }
    }

    // The point either search has carried furthest from its own corner,
    // counted in steps along both sequences.
    Point furthestReach(const Range &range, std::int64_t forwardLow, std::int64_t forwardHigh, std::int64_t backwardLow,
                        std::int64_t backwardHigh)
    {
        Point forwardBest{range.xBegin, range.yBegin};
        for (std::int64_t diagonal = forwardHigh; diagonal >= forwardLow; diagonal -= 2) {
            std::int64_t x = std::min(forwardAt(diagonal), range.xEnd);
            std::int64_t y = x - diagonal;
            // A path may have stepped past the range, so the point slides back along its diagonal:
            // on diagonal 2 with yEnd 10, x 14 would give y 12 and becomes (12, 10).
            if (y > range.yEnd) {
                x = range.yEnd + diagonal;
                y = range.yEnd;
            }
            if (x + y > forwardBest.x + forwardBest.y)
                forwardBest = {x, y};
        }
        Point backwardBest{range.xEnd, range.yEnd};
        for (std::int64_t diagonal = backwardHigh; diagonal >= backwardLow; diagonal -= 2) {
            std::int64_t x = std::max(backwardAt(diagonal), range.xBegin);
            std::int64_t y = x - diagonal;
            if (y < range.yBegin) {
                x = range.yBegin + diagonal;
                y = range.yBegin;
            }
            if (x + y < backwardBest.x + backwardBest.y)
                backwardBest = {x, y};
        }
        // Each side is measured from its own corner, and a tie goes to the forward search.
        const std::int64_t forwardProgress = forwardBest.x + forwardBest.y - range.xBegin - range.yBegin;
        const std::int64_t backwardProgress = range.xEnd + range.yEnd - backwardBest.x - backwardBest.y;
        return forwardProgress >= backwardProgress ? forwardBest : backwardBest;
    }

    const std::vector<std::uint32_t> &m_a;
    const std::vector<std::uint32_t> &m_b;
    std::vector<std::int64_t> &m_matches;
    // Shifts the lowest diagonal used, -(b.size() + 1), to index 0. With 3 left and 2 right items,
    // diagonals -3 to 4 fill the 8 entries.
    std::int64_t m_offset;
    std::vector<std::int64_t> m_forward;
    std::vector<std::int64_t> m_backward;
    std::int64_t m_costCap;
};

} // namespace

std::vector<std::int64_t> ZPMiddleSnakeAlignment::map(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b, std::uint32_t idCount)
{
    std::vector<std::int64_t> map;
    map.reserve(size_t(a.size()));
    ZPLargePages::adviseForCapacity(map);
    map.resize(size_t(a.size()), -1);

    std::int64_t begin = 0;
    std::int64_t leftEnd = std::int64_t(a.size());
    std::int64_t rightEnd = std::int64_t(b.size());
    // Both sequences start at 0, so one index serves for both sides of the common start.
    while (begin < leftEnd && begin < rightEnd && a[size_t(begin)] == b[size_t(begin)]) {
        map[size_t(begin)] = begin;
        ++begin;
    }
    while (begin < leftEnd && begin < rightEnd && a[size_t(leftEnd - 1)] == b[size_t(rightEnd - 1)]) {
        --leftEnd;
        --rightEnd;
        map[size_t(leftEnd)] = rightEnd;
    }
    if (begin == leftEnd || begin == rightEnd)
        return map;

    // Both filters look at the trimmed middle alone, so an id found on the other side only within
    // the matched ends is dropped too.
    const KeptLines left = keptLines(a, begin, leftEnd, idsIn(b, begin, rightEnd, idCount));
    const KeptLines right = keptLines(b, begin, rightEnd, idsIn(a, begin, leftEnd, idCount));
    std::vector<std::int64_t> keptMap(size_t(left.ids.size()), -1);
    MiddleSnakeSearch(left.ids, right.ids, keptMap).alignAll();
    // Entries still at -1 are skipped, and their lines keep the -1 that map was filled with.
    for (size_t index = 0; index < keptMap.size(); ++index) {
        if (keptMap[index] >= 0)
            map[size_t(left.positions[size_t(index)])] = right.positions[size_t(keptMap[index])];
    }
    return map;
}
