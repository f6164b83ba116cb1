/*
 * Compares two archive listings in both directions by looking up each entry's name in an index of
 * the other side. Marks come out in listing order, and the names behind all marks other than Same
 * are gathered in a set to count them. Index keys and set members are views into the entries' own
 * names, so both lists must stay alive and unchanged until markEntries returns.
 */
#include "filecompare/ZPArchivePairMarking.h"

#include <QHash>
#include <QSet>
#include <QStringView>

namespace {

QStringView keyOf(const ZPArchiveEntry &entry)
{
    // "docs/" and "docs" both give the key "docs". The key points into entry.name, so it must not
    // outlive the entry.
    QStringView name(entry.name);
    while (name.endsWith(u'/'))
        name.chop(1);
    return name;
}

// The first entry of every name; a later duplicate of a name is compared
// with the other side's first entry of that name, as the first one is.
QHash<QStringView, qsizetype> indexByName(const QList<ZPArchiveEntry> &entries)
{
    QHash<QStringView, qsizetype> index;
    index.reserve(entries.size());
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const QStringView key = keyOf(entries.at(row));
        // insert would replace an existing value, so without this test the last duplicate would
        // win.
        if (!index.contains(key))
            index.insert(key, row);
    }
    return index;
}

ZPEntryMark markAgainst(const ZPArchiveEntry &entry, const ZPArchiveEntry *other)
{
    if (!other)
        return ZPEntryMark::OneSideOnly;
    // A folder against a file differs even when the sizes are equal; between two folders the sizes
    // are not looked at.
    if (entry.isDirectory != other->isDirectory)
        return ZPEntryMark::SizeDiffers;
    if (!entry.isDirectory && entry.fileSize != other->fileSize)
        return ZPEntryMark::SizeDiffers;
    return ZPEntryMark::Same;
}

QList<ZPEntryMark> marksOf(const QList<ZPArchiveEntry> &entries, const QList<ZPArchiveEntry> &others,
                           const QHash<QStringView, qsizetype> &otherIndex)
{
    QList<ZPEntryMark> marks;
    marks.reserve(entries.size());
    for (const ZPArchiveEntry &entry : entries) {
        const auto found = otherIndex.constFind(keyOf(entry));
        marks.append(markAgainst(entry, found == otherIndex.cend() ? nullptr : &others.at(found.value())));
    }
    return marks;
}

} // namespace

ZPArchivePairMarking ZPArchivePairMarking::markEntries(const QList<ZPArchiveEntry> &left,
                                                       const QList<ZPArchiveEntry> &right)
{
    const QHash<QStringView, qsizetype> leftIndex = indexByName(left);
    const QHash<QStringView, qsizetype> rightIndex = indexByName(right);
    ZPArchivePairMarking marking;
    marking.left = marksOf(left, right, rightIndex);
    marking.right = marksOf(right, left, leftIndex);
    // A name is counted once, however many of its entries are marked.
    QSet<QStringView> differing;
    // With a (10) and b on the left, a (12) and c on the right, four entries are marked but the
    // names are a, b and c, so the count is 3.
    for (const auto &[entries, marks] : {std::pair{&left, &marking.left}, std::pair{&right, &marking.right}}) {
        for (qsizetype row = 0; row < entries->size(); ++row) {
            if (marks->at(row) != ZPEntryMark::Same)
                differing.insert(keyOf(entries->at(row)));
        }
    }
    marking.differingCount = differing.size();
    return marking;
}
