#include "textdiff/ZPIdAlignment.h"

#include <bit>
#include <span>

namespace {

constexpr size_t kBitsPerWord = 64;

// For every id, the ascending right positions that carry it (the first
// rightCount items of the right sequence only).
class RightPositions
{
public:
    RightPositions(const std::vector<quint32> &right, size_t rightCount, quint32 idCount)
        : m_offsets(size_t(idCount) + 1, 0)
        , m_positions(rightCount)
    {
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

// The rows of the bit-parallel programme. Bit j of row i is 0 exactly when the
// longest common subsequence of the first i left and the first j+1 right items
// is one longer than that of the first i left and first j right items, so the
// length at (i, j) is the number of zero bits below j. Row 0 is all ones.
// A left item that occurs nowhere on the right leaves its row unchanged, so
// such rows share the storage of the row above.
class LcsRows
{
public:
    LcsRows(const std::vector<quint32> &left, size_t leftCount, const RightPositions &positions, size_t rightCount)
        : m_wordCount((rightCount + kBitsPerWord - 1) / kBitsPerWord)
        , m_slotOfRow(leftCount + 1, 0)
    {
        size_t activeRows = 0;
        for (size_t row = 0; row < leftCount; ++row)
            activeRows += positions.of(left[row]).empty() ? 0 : 1;
        m_bits.reserve((activeRows + 1) * m_wordCount);
        m_bits.assign(m_wordCount, ~quint64(0));

        std::vector<quint64> matches(m_wordCount, 0);
        size_t slotCount = 1;
        for (size_t row = 1; row <= leftCount; ++row) {
            const std::span<const quint32> occurrences = positions.of(left[row - 1]);
            if (occurrences.empty()) {
                m_slotOfRow[row] = m_slotOfRow[row - 1];
                continue;
            }
            for (const quint32 position : occurrences)
                matches[position / kBitsPerWord] |= quint64(1) << (position % kBitsPerWord);
            m_bits.resize((slotCount + 1) * m_wordCount);
            advance(m_slotOfRow[row - 1], slotCount, matches);
            m_slotOfRow[row] = quint32(slotCount++);
            for (const quint32 position : occurrences)
                matches[position / kBitsPerWord] = 0;
        }
    }

    bool sharesStorageWithRowAbove(size_t row) const { return m_slotOfRow[row] == m_slotOfRow[row - 1]; }

    // 1 when the length grows from column j to j+1 in this row.
    int stepAt(size_t row, size_t column) const
    {
        const quint64 word = m_bits[m_slotOfRow[row] * m_wordCount + column / kBitsPerWord];
        return int(1 - ((word >> (column % kBitsPerWord)) & 1));
    }

    // The length of the longest common subsequence at (row, column).
    qint64 lengthAt(size_t row, size_t column) const
    {
        const quint64 *words = m_bits.data() + m_slotOfRow[row] * m_wordCount;
        size_t ones = 0;
        const size_t fullWords = column / kBitsPerWord;
        for (size_t wordIndex = 0; wordIndex < fullWords; ++wordIndex)
            ones += size_t(std::popcount(words[wordIndex]));
        if (const size_t rest = column % kBitsPerWord)
            ones += size_t(std::popcount(words[fullWords] & ((quint64(1) << rest) - 1)));
        return qint64(column - ones);
    }

private:
    // row = (previous + (previous & matches)) | (previous & ~matches), as one
    // multi-word addition with carry.
    void advance(size_t previousSlot, size_t slot, const std::vector<quint64> &matches)
    {
        const quint64 *previous = m_bits.data() + previousSlot * m_wordCount;
        quint64 *current = m_bits.data() + slot * m_wordCount;
        quint64 carry = 0;
        for (size_t wordIndex = 0; wordIndex < m_wordCount; ++wordIndex) {
            const quint64 value = previous[wordIndex];
            const quint64 matched = value & matches[wordIndex];
            const quint64 partial = value + matched;
            const quint64 sum = partial + carry;
            carry = quint64(partial < value) | quint64(sum < partial);
            current[wordIndex] = sum | (value & ~matches[wordIndex]);
        }
    }

    size_t m_wordCount;
    std::vector<quint32> m_slotOfRow;
    std::vector<quint64> m_bits;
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
    const LcsRows rows(a, leftCount, positions, rightCount);

    // The walk back of the byte-per-cell programme: a match goes diagonally;
    // otherwise "up" when the length above is at least the length to the left.
    size_t row = leftCount;
    size_t column = rightCount;
    qint64 here = rows.lengthAt(row, column);
    qint64 above = rows.sharesStorageWithRowAbove(row) ? here : rows.lengthAt(row - 1, column);
    const auto refreshAbove = [&] {
        if (row > 0)
            above = rows.sharesStorageWithRowAbove(row) ? here : rows.lengthAt(row - 1, column);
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
