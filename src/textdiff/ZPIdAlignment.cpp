#include "textdiff/ZPIdAlignment.h"

#include "core/ZPLargePages.h"

#include <algorithm>
#include <bit>
#include <span>

namespace {

constexpr size_t kBitsPerWord = 64;

// Counting bits is most of the walk back; the processor's own instruction,
// where there is one, is several times faster than the portable loop.
__attribute__((target_clones("popcnt", "default")))
size_t onesIn(const quint64 *words, size_t count)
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
    RightPositions(const std::vector<quint32> &right, size_t rightCount, quint32 idCount)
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
        std::vector<quint32> fill(m_offsets.begin(), m_offsets.end() - 1);
        for (size_t position = 0; position < rightCount; ++position)
            m_positions[fill[right[position]]++] = quint32(position);
    }

    std::span<const quint32> of(quint32 id) const
    {
        return {m_positions.data() + m_offsets[id], m_offsets[id + 1] - m_offsets[id]};
    }

private:
    std::vector<quint32> m_offsets;
    std::vector<quint32> m_positions;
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
    LcsRows(const std::vector<quint32> &left, size_t leftCount, const RightPositions &positions, size_t rightCount)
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
        std::vector<quint64> current(m_wordCount, ~quint64(0));
        std::vector<quint64> next(m_wordCount);
        for (size_t row = 0;; ++row) {
            if (row % kRowsPerCheckpoint == 0)
                m_checkpoints.insert(m_checkpoints.end(), current.begin(), current.end());
            if (row == leftCount)
                break;
            if (m_isActive[row + 1]) {
                advance(row + 1, current.data(), next.data());
                current.swap(next);
            }
        }
    }

    bool sharesContentWithRowAbove(size_t row) const { return !m_isActive[row]; }

    // 1 when the length grows from column j to j+1 in this row.
    int stepAt(size_t row, size_t column)
    {
        const quint64 word = bitsOf(row)[column / kBitsPerWord];
        return int(1 - ((word >> (column % kBitsPerWord)) & 1));
    }

    // The length of the longest common subsequence at (row, column).
    qint64 lengthAt(size_t row, size_t column)
    {
        const quint64 *words = bitsOf(row);
        const size_t fullWords = column / kBitsPerWord;
        size_t ones = onesIn(words, fullWords);
        if (const size_t rest = column % kBitsPerWord)
            ones += size_t(std::popcount(words[fullWords] & ((quint64(1) << rest) - 1)));
        return qint64(column - ones);
    }

private:
    // The rows of the block that holds this row, computed from its checkpoint
    // when the walk first reaches it.
    const quint64 *bitsOf(size_t row)
    {
        const bool isLoaded = m_blockStart <= row && row <= m_blockStart + kRowsPerCheckpoint;
        if (!isLoaded)
            loadBlock(row == 0 ? 0 : (row - 1) / kRowsPerCheckpoint * kRowsPerCheckpoint);
        return m_block.data() + (row - m_blockStart) * m_wordCount;
    }

    void loadBlock(size_t blockStart)
    {
        const quint64 *checkpoint = m_checkpoints.data() + blockStart / kRowsPerCheckpoint * m_wordCount;
        std::copy(checkpoint, checkpoint + m_wordCount, m_block.begin());
        const size_t blockEnd = std::min(blockStart + kRowsPerCheckpoint, m_leftCount);
        for (size_t row = blockStart + 1; row <= blockEnd; ++row) {
            const quint64 *previous = m_block.data() + (row - 1 - blockStart) * m_wordCount;
            quint64 *current = m_block.data() + (row - blockStart) * m_wordCount;
            if (m_isActive[row])
                advance(row, previous, current);
            else
                std::copy(previous, previous + m_wordCount, current);
        }
        m_blockStart = blockStart;
    }

    // row = (previous + (previous & matches)) | (previous & ~matches), as one
    // multi-word addition with carry; matches marks the right positions that
    // carry this row's left item.
    void advance(size_t row, const quint64 *previous, quint64 *current)
    {
        const std::span<const quint32> occurrences = m_positions.of(m_left[row - 1]);
        for (const quint32 position : occurrences)
            m_matches[position / kBitsPerWord] |= quint64(1) << (position % kBitsPerWord);
        quint64 carry = 0;
        for (size_t wordIndex = 0; wordIndex < m_wordCount; ++wordIndex) {
            const quint64 value = previous[wordIndex];
            const quint64 matched = value & m_matches[wordIndex];
            const quint64 partial = value + matched;
            const quint64 sum = partial + carry;
            carry = quint64(partial < value) | quint64(sum < partial);
            current[wordIndex] = sum | (value & ~m_matches[wordIndex]);
        }
        for (const quint32 position : occurrences)
            m_matches[position / kBitsPerWord] = 0;
    }

    const std::vector<quint32> &m_left;
    const RightPositions &m_positions;
    size_t m_leftCount;
    size_t m_wordCount;
    std::vector<bool> m_isActive;
    std::vector<quint64> m_matches;
    std::vector<quint64> m_checkpoints;
    std::vector<quint64> m_block;
    size_t m_blockStart = size_t(-1);
};

} // namespace

QList<qint64> ZPIdAlignment::exactMap(const std::vector<quint32> &a, const std::vector<quint32> &b, quint32 idCount)
{
    QList<qint64> map(qsizetype(a.size()), -1);
    size_t leftCount = a.size();
    size_t rightCount = b.size();

    // Walking back from the last cell takes a matching pair diagonally, so a
    // common suffix is always matched line for line.
    while (leftCount > 0 && rightCount > 0 && a[leftCount - 1] == b[rightCount - 1]) {
        --leftCount;
        --rightCount;
        map[qsizetype(leftCount)] = qint64(rightCount);
    }
    if (leftCount == 0 || rightCount == 0)
        return map;

    const RightPositions positions(b, rightCount, idCount);
    LcsRows rows(a, leftCount, positions, rightCount);

    // The walk back of the byte-per-cell programme: a match goes diagonally;
    // otherwise "up" when the length above is at least the length to the left.
    size_t row = leftCount;
    size_t column = rightCount;
    qint64 here = rows.lengthAt(row, column);
    qint64 above = rows.sharesContentWithRowAbove(row) ? here : rows.lengthAt(row - 1, column);
    const auto refreshAbove = [&] {
        if (row > 0)
            above = rows.sharesContentWithRowAbove(row) ? here : rows.lengthAt(row - 1, column);
    };
    while (row > 0 && column > 0) {
        if (a[row - 1] == b[column - 1]) {
            map[qsizetype(row - 1)] = qint64(column - 1);
            --row;
            --column;
            --here;
            refreshAbove();
            continue;
        }
        const qint64 toTheLeft = here - rows.stepAt(row, column - 1);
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

QList<qint64> ZPIdAlignment::greedyMap(const std::vector<quint32> &a, const std::vector<quint32> &b, quint32 idCount)
{
    const RightPositions positions(b, b.size(), idCount);
    // The cursor only moves forward, so each id's list is read forward once.
    std::vector<quint32> nextCandidate(idCount, 0);
    QList<qint64> map;
    map.reserve(qsizetype(a.size()));
    ZPLargePages::adviseForCapacity(map);
    quint32 cursor = 0;
    for (const quint32 id : a) {
        const std::span<const quint32> occurrences = positions.of(id);
        quint32 &candidate = nextCandidate[id];
        while (candidate < occurrences.size() && occurrences[candidate] < cursor)
            ++candidate;
        if (candidate < occurrences.size()) {
            map.append(occurrences[candidate]);
            cursor = occurrences[candidate] + 1;
            ++candidate;
        } else {
            map.append(-1);
        }
    }
    return map;
}
