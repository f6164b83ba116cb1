/*
 * Turns the lines of two files into integer ids, so that the alignment can compare numbers instead
 * of text. The right lines go into a hash table first and receive ids in order of first
 * appearance; the left lines are then looked up without being added. That order matters, because
 * the id for absent lines is the number of distinct right lines.
 */
#include "clifront/ZPPlainLineIds.h"

#include "clifront/ZPPlainTextFile.h"
#include "core/ZPLargePages.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t kMinimumSlots = 1024;

// An open-addressing table from a right line's bytes to its id. At most half
// the slots are used, so probes stay short.
class LineTable
{
public:
    explicit LineTable(const ZPPlainTextFile &right)
        : m_right(right)
        , m_mask(std::bit_ceil(std::max(kMinimumSlots, right.lineCount() * 2)) - 1)
    {
        // Reserving first gives the advice a buffer to act on before resize writes to its pages.
        m_slots.reserve(m_mask + 1);
        ZPLargePages::adviseForCapacity(m_slots);
        m_slots.resize(m_mask + 1);
        m_lineOfId.reserve(right.lineCount());
    }

    std::uint32_t idOfRightLine(size_t index)
    {
        const std::uint32_t hash = m_right.hashOf(index);
        Slot &slot = find(hash, m_right.line(index));
        if (slot.idPlusOne == 0) {
            // The new id is the next index of m_lineOfId, so right lines a, b, a get 0, 1, 0.
            slot = {hash, std::uint32_t(m_lineOfId.size()) + 1};
            m_lineOfId.push_back(std::uint32_t(index));
        }
        return slot.idPlusOne - 1;
    }

    std::uint32_t idOfLeftLine(const ZPPlainTextFile &left, size_t index)
    {
        const Slot &slot = find(left.hashOf(index), left.line(index));
        return slot.idPlusOne == 0 ? absentId() : slot.idPlusOne - 1;
    }

    // Final only once every right line has been entered.
    std::uint32_t absentId() const { return std::uint32_t(m_lineOfId.size()); }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t idPlusOne = 0;  // 0: empty slot
    };

    Slot &find(std::uint32_t hash, std::string_view line)
    {
        // Ends because at least half the slots stay empty. Equal hashes are confirmed by bytes, so
        // a collision cannot merge two different lines.
        for (size_t index = hash & m_mask;; index = (index + 1) & m_mask) {
            Slot &slot = m_slots[index];
            if (slot.idPlusOne == 0)
                return slot;
            if (slot.hash == hash && m_right.line(m_lineOfId[slot.idPlusOne - 1]) == line)
                return slot;
        }
    }

    const ZPPlainTextFile &m_right;
    size_t m_mask;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_lineOfId;
};

} // namespace

ZPPlainLineIds ZPPlainLineIds::of(const ZPPlainTextFile &left, const ZPPlainTextFile &right)
{
    LineTable table(right);
    ZPPlainLineIds ids;
    ids.right.reserve(right.lineCount());
    ZPLargePages::adviseForCapacity(ids.right);
    for (size_t index = 0; index < right.lineCount(); ++index)
        ids.right.push_back(table.idOfRightLine(index));
    ids.left.reserve(left.lineCount());
    ZPLargePages::adviseForCapacity(ids.left);
    for (size_t index = 0; index < left.lineCount(); ++index)
        ids.left.push_back(table.idOfLeftLine(left, index));
    // Counts the absent id even when no left line uses it: right lines a, b, a give 3.
    ids.idCount = table.absentId() + 1;
    return ids;
}
