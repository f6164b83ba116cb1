#include "textdiff/ZPIdAlignment.h"

#include "core/ZPLargePages.h"
#include "textdiff/ZPMiddleSnakeAlignment.h"

#include <algorithm>
#include <bit>
#include <span>

namespace {

constexpr size_t kBitsPerWord = 64;

// Counting bits is most of the walk back; the processor's own instruction,
// where there is one, is several times faster than the portable loop.
__attribute__((target_clones("popcnt", "default")))
size_t onesIn(const std::uint64_t *words, size_t count)
{
    size_t ones = 0;
    for (size_t wordIndex = 0; wordIndex < count; ++wordIndex)
        ones += size_t(std::popcount(words[wordIndex]));
    return ones;
}

// For every id, the ascending right positions that carry it (the first
// rightCount items of the right sequence only).
class RightPositions
{
public:
    RightPositions(const std::vector<std::uint32_t> &right, size_t rightCount, std::uint32_t idCount)
    {
        m_offsets.reserve(size_t(idCount) + 1);
        m_positions.reserve(rightCount);
        ZPLargePages::adviseForCapacity(m_offsets);
        ZPLargePages::adviseForCapacity(m_positions);
        m_offsets.resize(size_t(idCount) + 1, 0);
        m_positions.resize(rightCount);
        for (size_t position = 0; position < rightCount; ++position)
            ++m_offsets[right[position] + 1];
        for (size_t id = 0; id < idCount; ++id)
            m_offsets[id + 1] += m_offsets[id];
        std::vector<std::uint32_t> fill(m_offsets.begin(), m_offsets.end() - 1);
        for (size_t position = 0; position < rightCount; ++position)
            m_positions[fill[right[position]]++] = std::uint32_t(position);
    }

    std::span<const std::uint32_t> of(std::uint32_t id) const
    {
        return {m_positions.data() + m_offsets[id], m_offsets[id + 1] - m_offsets[id]};
    }

private:
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint32_t> m_positions;
};

// Rows kept between checkpoints. The walk back reads rows from the bottom up,
// so each block between two checkpoints is computed again exactly once: the
// forward pass runs twice, but the table shrinks by this factor. Touching
// fresh memory costs more than computing here (page faults dominated the
// 8,000-line comparison in bench/diff_vs_gnu.sh when every row was kept).
constexpr size_t kRowsPerCheckpoint = 32;

// The rows of the bit-parallel programme. Bit j of row i is 0 exactly when the
// longest common subsequence of the first i left and the first j+1 right items
// is one longer than that of the first i left and first j right items, so the
// length at (i, j) is the number of zero bits below j. Row 0 is all ones.
// A left item that occurs nowhere on the right leaves its row unchanged.
class LcsRows
{
public:
    LcsRows(const std::vector<std::uint32_t> &left, size_t leftCount, const RightPositions &positions, size_t rightCount)
        : m_left(left)
        , m_positions(positions)
        , m_leftCount(leftCount)
        , m_wordCount((rightCount + kBitsPerWord - 1) / kBitsPerWord)
        , m_matches(m_wordCount, 0)
        , m_block((kRowsPerCheckpoint + 1) * m_wordCount)
    {
        m_isActive.reserve(leftCount + 1);
        m_isActive.push_back(false);
        for (size_t row = 0; row < leftCount; ++row)
            m_isActive.push_back(!positions.of(left[row]).empty());

        m_checkpoints.reserve((leftCount / kRowsPerCheckpoint + 1) * m_wordCount);
        std::vector<std::uint64_t> current(m_wordCount, ~std::uint64_t(0));
        std::vector<std::uint64_t> next(m_wordCount);
        for (size_t row = 0;; ++row) {
            if (row % kRowsPerCheckpoint == 0)
                m_checkpoints.insert(m_checkpoints.end(), current.begin(), current.end());
            if (row == leftCount)
                break;
            if (m_isActive[row + 1]) {
                advance(row + 1, current.data(), next.data(), m_wordCount);
                current.swap(next);
            }
        }
    }

    bool sharesContentWithRowAbove(size_t row) const { return !m_isActive[row]; }

    // 1 when the length grows from column j to j+1 in this row.
    int stepAt(size_t row, size_t column)
    {
        const std::uint64_t word = bitsOf(row, column)[column / kBitsPerWord];
        return int(1 - ((word >> (column % kBitsPerWord)) & 1));
    }

    // The length of the longest common subsequence at (row, column).
    std::int64_t lengthAt(size_t row, size_t column)
    {
        const std::uint64_t *words = bitsOf(row, column);
        const size_t fullWords = column / kBitsPerWord;
        size_t ones = onesIn(words, fullWords);
        if (const size_t rest = column % kBitsPerWord)
            ones += size_t(std::popcount(words[fullWords] & ((std::uint64_t(1) << rest) - 1)));
        return std::int64_t(column - ones);
    }

private:
    // The rows of the block that holds this row, computed from its checkpoint
    // when the walk first reaches it. The walk back only ever moves left, so
    // a block is computed only up to the word that holds the column where
    // the walk enters it: a row's low words never depend on its high ones.
    const std::uint64_t *bitsOf(size_t row, size_t column)
    {
        const bool isLoaded = m_blockStart <= row && row <= m_blockStart + kRowsPerCheckpoint;
        if (!isLoaded)
            loadBlock(row == 0 ? 0 : (row - 1) / kRowsPerCheckpoint * kRowsPerCheckpoint, column / kBitsPerWord + 1);
        return m_block.data() + (row - m_blockStart) * m_wordCount;
    }

    void loadBlock(size_t blockStart, size_t wordsNeeded)
    {
        const size_t wordCount = std::min(wordsNeeded, m_wordCount);
        const std::uint64_t *checkpoint = m_checkpoints.data() + blockStart / kRowsPerCheckpoint * m_wordCount;
        std::copy(checkpoint, checkpoint + wordCount, m_block.begin());
        const size_t blockEnd = std::min(blockStart + kRowsPerCheckpoint, m_leftCount);
        for (size_t row = blockStart + 1; row <= blockEnd; ++row) {
            const std::uint64_t *previous = m_block.data() + (row - 1 - blockStart) * m_wordCount;
            std::uint64_t *current = m_block.data() + (row - blockStart) * m_wordCount;
            if (m_isActive[row])
                advance(row, previous, current, wordCount);
            else
                std::copy(previous, previous + wordCount, current);
        }
        m_blockStart = blockStart;
    }

    // row = (previous + (previous & matches)) | (previous & ~matches), as one
    // multi-word addition with carry; matches marks the right positions that
    // carry this row's left item.
    // Only the first wordCount words are computed.
    void advance(size_t row, const std::uint64_t *previous, std::uint64_t *current, size_t wordCount)
    {
        const std::span<const std::uint32_t> occurrences = m_positions.of(m_left[row - 1]);
        for (const std::uint32_t position : occurrences)
            m_matches[position / kBitsPerWord] |= std::uint64_t(1) << (position % kBitsPerWord);
        std::uint64_t carry = 0;
        for (size_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
            const std::uint64_t value = previous[wordIndex];
            const std::uint64_t matched = value & m_matches[wordIndex];
            const std::uint64_t partial = value + matched;
            const std::uint64_t sum = partial + carry;
            carry = std::uint64_t(partial < value) | std::uint64_t(sum < partial);
            current[wordIndex] = sum | (value & ~m_matches[wordIndex]);
        }
        for (const std::uint32_t position : occurrences)
            m_matches[position / kBitsPerWord] = 0;
    }

    const std::vector<std::uint32_t> &m_left;
    const RightPositions &m_positions;
    size_t m_leftCount;
    size_t m_wordCount;
    std::vector<bool> m_isActive;
    std::vector<std::uint64_t> m_matches;
    std::vector<std::uint64_t> m_checkpoints;
    std::vector<std::uint64_t> m_block;
    size_t m_blockStart = size_t(-1);
};

} // namespace

std::vector<std::int64_t> ZPIdAlignment::exactMap(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b, std::uint32_t idCount)
{
    std::vector<std::int64_t> map(size_t(a.size()), -1);
    size_t leftCount = a.size();
    size_t rightCount = b.size();

    // Walking back from the last cell takes a matching pair diagonally, so a
    // common suffix is always matched line for line.
    while (leftCount > 0 && rightCount > 0 && a[leftCount - 1] == b[rightCount - 1]) {
        --leftCount;
        --rightCount;
        map[size_t(leftCount)] = std::int64_t(rightCount);
    }
    if (leftCount == 0 || rightCount == 0)
        return map;

    const RightPositions positions(b, rightCount, idCount);
    LcsRows rows(a, leftCount, positions, rightCount);

    // The walk back of the byte-per-cell programme: a match goes diagonally;
    // otherwise "up" when the length above is at least the length to the left.
    size_t row = leftCount;
    size_t column = rightCount;
    std::int64_t here = rows.lengthAt(row, column);
    std::int64_t above = rows.sharesContentWithRowAbove(row) ? here : rows.lengthAt(row - 1, column);
    const auto refreshAbove = [&] {
        if (row > 0)
            above = rows.sharesContentWithRowAbove(row) ? here : rows.lengthAt(row - 1, column);
    };
    while (row > 0 && column > 0) {
        if (a[row - 1] == b[column - 1]) {
            map[size_t(row - 1)] = std::int64_t(column - 1);
            --row;
            --column;
            --here;
            refreshAbove();
            continue;
        }
        const std::int64_t toTheLeft = here - rows.stepAt(row, column - 1);
        if (above >= toTheLeft) {
            --row;
            here = above;
            refreshAbove();
        } else {
            --column;
            here = toTheLeft;
            above -= rows.stepAt(row - 1, column);
        }
    }
    return map;
}

std::vector<std::int64_t> ZPIdAlignment::greedyMap(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b, std::uint32_t idCount)
{
    const RightPositions positions(b, b.size(), idCount);
    // The cursor only moves forward, so each id's list is read forward once.
    std::vector<std::uint32_t> nextCandidate(idCount, 0);
    std::vector<std::int64_t> map;
    map.reserve(size_t(a.size()));
    ZPLargePages::adviseForCapacity(map);
    std::uint32_t cursor = 0;
    for (const std::uint32_t id : a) {
        const std::span<const std::uint32_t> occurrences = positions.of(id);
        std::uint32_t &candidate = nextCandidate[id];
        while (candidate < occurrences.size() && occurrences[candidate] < cursor)
            ++candidate;
        if (candidate < occurrences.size()) {
            map.push_back(occurrences[candidate]);
            cursor = occurrences[candidate] + 1;
            ++candidate;
        } else {
            map.push_back(-1);
        }
    }
    return map;
}

std::vector<std::int64_t> ZPIdAlignment::lineMap(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b,
                                                 std::uint32_t idCount, std::int64_t maxExactCells)
{
    if (a.empty() || b.empty())
        return {};
    if (std::int64_t(a.size()) * std::int64_t(b.size()) > maxExactCells)
        return ZPMiddleSnakeAlignment::map(a, b, idCount);
    return exactMap(a, b, idCount);
}
