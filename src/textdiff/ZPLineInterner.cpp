/*
 * Turns lines into dense integer ids through an open-addressing hash table whose slots hold a hash
 * and a position in m_keys. intern() goes through idOf(), which adds unknown keys and doubles the
 * table when it fills, while lookUp() runs the same probe without writing. Both must build key and
 * hash alike, or equal lines would miss each other. Ids count up from 0 in order of first
 * appearance, so absentId() shifts whenever a key is added.
 */
#include "textdiff/ZPLineInterner.h"

#include "core/ZPLargePages.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

namespace {

constexpr size_t kMinimumSlots = 1024;

// At most half the slots are used, so probes stay short.
size_t slotCountFor(qsizetype lineCount)
{
    // A power of two, so that size - 1 works as a bit mask: 3,000 lines ask for 6,000 slots and
    // get 8,192.
    return std::bit_ceil(std::max(kMinimumSlots, size_t(lineCount) * 2));
}

QString withoutWhitespace(const QString &line)
{
    QString result;
    result.reserve(line.size());
    for (const QChar character : line) {
        if (!character.isSpace())
            result.append(character);
    }
    return result;
}

} // namespace

ZPLineInterner::ZPLineInterner(bool ignoreWhitespace, bool ignoreCase, qsizetype expectedLineCount)
    : m_ignoreWhitespace(ignoreWhitespace)
    , m_ignoreCase(ignoreCase)
    , m_mask(slotCountFor(expectedLineCount) - 1)
{
    m_slots.reserve(m_mask + 1);
    ZPLargePages::adviseForCapacity(m_slots);
    m_slots.resize(m_mask + 1);
    m_keys.reserve(size_t(expectedLineCount));
    ZPLargePages::adviseForCapacity(m_keys);
}

// With whitespace ignored, an empty line and one of spaces both give the empty key, and so share
// an id.
QString ZPLineInterner::keyOf(const QString &line, bool ignoreWhitespace, bool ignoreCase)
{
    QString key = ignoreWhitespace ? withoutWhitespace(line) : line;
    if (ignoreCase)
        key = key.toLower();
    return key;
}

std::vector<quint32> ZPLineInterner::intern(const QStringList &lines)
{
    std::vector<quint32> ids;
    ids.reserve(size_t(lines.size()));
    ZPLargePages::adviseForCapacity(ids);
    for (const QString &line : lines)
        ids.push_back(idOf(line));
    return ids;
}

std::vector<quint32> ZPLineInterner::lookUp(const QStringList &lines, qsizetype begin, qsizetype end) const
{
    std::vector<quint32> ids;
    ids.reserve(size_t(end - begin));
    ZPLargePages::adviseForCapacity(ids);
    const bool keyIsLine = !m_ignoreWhitespace && !m_ignoreCase;
    for (qsizetype lineIndex = begin; lineIndex < end; ++lineIndex) {
        const QString &line = lines[lineIndex];
        const QString normalisedKey = keyIsLine ? QString() : normalised(line);
        const QString &key = keyIsLine ? line : normalisedKey;
        const auto hash = quint32(qHash(QStringView(key), size_t(0)));
        quint32 id = absentId();
        // Ends at the key or at an empty slot; one always exists because idOf() keeps at least
        // half the slots free.
        for (size_t slotIndex = hash & m_mask;; slotIndex = (slotIndex + 1) & m_mask) {
            const Slot &slot = m_slots[slotIndex];
            if (slot.idPlusOne == 0)
                break;
            // The stored hash rules out most other keys without touching their strings; the
            // comparison settles collisions.
            if (slot.hash == hash && *m_keys[slot.idPlusOne - 1] == key) {
                id = slot.idPlusOne - 1;
                break;
            }
        }
        ids.push_back(id);
    }
    return ids;
}

QString ZPLineInterner::normalised(const QString &line) const
{
    return keyOf(line, m_ignoreWhitespace, m_ignoreCase);
}

quint32 ZPLineInterner::idOf(const QString &line)
{
    const bool keyIsLine = !m_ignoreWhitespace && !m_ignoreCase;
    const QString normalisedKey = keyIsLine ? QString() : normalised(line);
    const QString &key = keyIsLine ? line : normalisedKey;
    const auto hash = quint32(qHash(QStringView(key), size_t(0)));
    for (size_t slotIndex = hash & m_mask;; slotIndex = (slotIndex + 1) & m_mask) {
        Slot &slot = m_slots[slotIndex];
        if (slot.idPlusOne == 0) {
            m_keys.push_back(keyIsLine ? &line : &m_normalisedKeys.emplace_back(normalisedKey));
            // The key is already in m_keys, so the new size is its id plus one. grow() replaces
            // the slot array and leaves the slot reference dangling, which is why the id returned
            // comes from m_keys.
            slot = {hash, quint32(m_keys.size())};
            if (m_keys.size() * 2 > m_slots.size())
                grow();
            return quint32(m_keys.size() - 1);
        }
        if (slot.hash == hash && *m_keys[slot.idPlusOne - 1] == key)
            return slot.idPlusOne - 1;
    }
}

// Reinserts by stored hash, so no key is hashed again, and needs no key comparison because the
// keys are distinct. Ids stay as they were.
void ZPLineInterner::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.size() * 2, Slot{});
    m_mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.idPlusOne == 0)
            continue;
        size_t slotIndex = slot.hash & m_mask;
        while (m_slots[slotIndex].idPlusOne != 0)
            slotIndex = (slotIndex + 1) & m_mask;
        m_slots[slotIndex] = slot;
    }
}
