/*
 * Pairs the entries of two folder listings by name and hangs nodes for them below the result's
 * root. Control recurses: matchFolders picks a way to pair a folder's entries, each way hands its
 * pairs to place, and place adds the node and calls matchFolders again for a directory. A Below
 * value travels down by copy, so what one branch sets does not reach its siblings. Making a node
 * moves names out of the listings, so names have to be compared before they are placed, and the
 * same listings cannot be matched a second time.
 */
#include "foldercompare/ZPFolderMatcher.h"

#include "foldercompare/ZPFileName.h"

#include <QStringList>

#include <algorithm>

namespace {

// The name's hash with letter case folded character by character, so that
// names equal but for case hash alike without a lower-cased copy.
size_t foldedHashOf(const QString &text)
{
    size_t hash = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        char32_t codePoint = text.at(index).unicode();
        // Case folding works on whole code points, so a surrogate pair is joined first; a lone
        // surrogate is hashed as it stands.
        if (QChar::isHighSurrogate(codePoint) && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
            ++index;
            codePoint = QChar::surrogateToUcs4(char16_t(codePoint), text.at(index).unicode());
        }
        // "Ab" and "ab" both fold to 97 and 98 and give 97 * 31 + 98 = 3105.
        hash = hash * 31 + QChar::toCaseFolded(codePoint);
    }
    return hash;
}

bool equalIgnoringCase(const QString &left, const QString &right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

// An entry of one of the two folders with its folded hash.
struct Keyed {
    size_t hash;
    quint32 index;
    bool isRight;

    // Within one hash the left entries come first, which lets matchEntries recognise a left-right
    // pair by position alone. The index as last key makes the order total, so the result does not
    // depend on how std::sort treats ties.
    bool operator<(const Keyed &other) const
    {
        if (hash != other.hash)
            return hash < other.hash;
        if (isRight != other.isRight)
            return !isRight;
        return index < other.index;
    }
};

} // namespace

ZPFolderMatcher::ZPFolderMatcher(ZPFolderListing &left, ZPFolderListing &right, ZPFolderCompareResult &result)
    : m_left(left), m_right(right), m_result(result)
{
}

void ZPFolderMatcher::match()
{
    // The result's root must exist before this call. It stands for entry 0 of both listings and is
    // not counted itself.
    matchFolders(ZPFolderListing::kRoot, ZPFolderListing::kRoot, *m_result.root, Below{});
}

void ZPFolderMatcher::matchFolders(quint32 left, quint32 right, ZPFolderNode &node, Below below)
{
    const ZPListedEntry *leftFolder = left == kAbsent ? nullptr : &m_left.at(left);
    // kAbsent is not an index into a listing, so it is tested before at() is called.
    const ZPListedEntry *rightFolder = right == kAbsent ? nullptr : &m_right.at(right);
    // Once set, a hiding flag holds for the whole subtree, because each level passes its own copy
    // on.
    below.leftHides = below.leftHides || (leftFolder && leftFolder->unreadable);
    below.rightHides = below.rightHides || (rightFolder && rightFolder->unreadable);
    // A file matched with a folder brings no entries, so the folder's contents come out one-sided.
    // When neither side has entries, nothing is placed.
    const bool hasLeftEntries = leftFolder && leftFolder->childCount > 0;
    const bool hasRightEntries = rightFolder && rightFolder->childCount > 0;
    if (hasLeftEntries && hasRightEntries)
        matchEntries(left, right, node, below);
    else if (hasLeftEntries)
        placeOneSided(*leftFolder, true, node, below);
    else if (hasRightEntries)
        placeOneSided(*rightFolder, false, node, below);
}

// Entries are sorted by folded hash, so that a run of equal hashes holds
// the entries of one case group (and, rarely, of a few whose hashes collide).
void ZPFolderMatcher::matchEntries(quint32 left, quint32 right, ZPFolderNode &node, Below below)
{
    const ZPListedEntry &leftFolder = m_left.at(left);
    const ZPListedEntry &rightFolder = m_right.at(right);
    // This attempt places either all entries or none, so after false both folders still have their
    // names for the matching by hash.
    if (placeSameNamesInSameOrder(leftFolder, rightFolder, node, below))
        return;
    std::vector<Keyed> keyed;
    keyed.reserve(leftFolder.childCount + rightFolder.childCount);
    for (quint32 index = leftFolder.firstChild; index < leftFolder.firstChild + leftFolder.childCount; ++index)
        keyed.push_back({foldedHashOf(m_left.at(index).name), index, false});
    for (quint32 index = rightFolder.firstChild; index < rightFolder.firstChild + rightFolder.childCount; ++index)
        keyed.push_back({foldedHashOf(m_right.at(index).name), index, true});
    std::sort(keyed.begin(), keyed.end());
    for (size_t begin = 0, end = 0; begin < keyed.size(); begin = end) {
        for (end = begin + 1; end < keyed.size() && keyed[end].hash == keyed[begin].hash; ++end) {
        }
        const Keyed &first = keyed[begin];
        // A hash that occurs once has no namesake in any spelling on the other side, so the entry
        // is one-sided.
        if (end - begin == 1) {
            place(first.isRight ? kAbsent : first.index, first.isRight ? first.index : kAbsent, node, below);
            continue;
        }
        const Keyed &second = keyed[begin + 1];
        // The names are still compared, since equal hashes may also come from a difference in case
        // or from a collision. Such runs take the longer way below.
        if (end - begin == 2 && !first.isRight && second.isRight
            && m_left.at(first.index).name == m_right.at(second.index).name) {
            place(first.index, second.index, node, below);
            continue;
        }
        // Split the run into its case groups.
        std::vector<Keyed> pending(keyed.begin() + qsizetype(begin), keyed.begin() + qsizetype(end));
        // The leader always matches itself, so each round removes at least one entry and the loop
        // ends.
        while (!pending.empty()) {
            const QString &leader = pending.front().isRight ? m_right.at(pending.front().index).name
                                                            : m_left.at(pending.front().index).name;
            std::vector<quint32> lefts;
            std::vector<quint32> rights;
            std::vector<Keyed> rest;
            for (const Keyed &member : pending) {
                const QString &name = member.isRight ? m_right.at(member.index).name : m_left.at(member.index).name;
                if (!equalIgnoringCase(name, leader))
                    rest.push_back(member);
                else
                    (member.isRight ? rights : lefts).push_back(member.index);
            }
            // Placing the group moves the name `leader` refers to, so this comes after the whole
            // run has been compared with it.
            matchCaseGroup(std::move(lefts), std::move(rights), node, below);
            pending = std::move(rest);
        }
    }
}

// Two copies of a folder on one file system list the same names in the
// same order: then each entry pairs with its exact namesake, which is what
// matching by case group gives, without hashing a name.
bool ZPFolderMatcher::placeSameNamesInSameOrder(const ZPListedEntry &leftFolder, const ZPListedEntry &rightFolder,
                                                ZPFolderNode &node, Below below)
{
    if (leftFolder.childCount != rightFolder.childCount)
        return false;
    // All names are compared before the first is placed: a mismatch found after placing had begun
    // would leave the caller with entries whose names are already gone.
    for (quint32 offset = 0; offset < leftFolder.childCount; ++offset) {
        if (m_left.at(leftFolder.firstChild + offset).name != m_right.at(rightFolder.firstChild + offset).name)
            return false;
    }
    for (quint32 offset = 0; offset < leftFolder.childCount; ++offset)
        place(leftFolder.firstChild + offset, rightFolder.firstChild + offset, node, below);
    return true;
}

// Same spelling first, then the rest in order of spelling; whatever is left
// over is one-sided.
void ZPFolderMatcher::matchCaseGroup(std::vector<quint32> lefts, std::vector<quint32> rights, ZPFolderNode &node,
                                     Below below)
{
    std::vector<std::pair<quint32, quint32>> pairs;
    for (auto leftIndex = lefts.begin(); leftIndex != lefts.end();) {
        const QString &spelling = m_left.at(*leftIndex).name;
        const auto same = std::find_if(rights.begin(), rights.end(),
                                       [&](quint32 index) { return m_right.at(index).name == spelling; });
        if (same == rights.end()) {
            ++leftIndex;
            continue;
        }
        pairs.emplace_back(*leftIndex, *same);
        // Taking the match out of both lists keeps an entry from being paired twice. `spelling`
        // refers into the listing, not into `lefts`, so erasing does not disturb it.
        rights.erase(same);
        leftIndex = lefts.erase(leftIndex);
    }
    // Upper case sorts before lower case. With "README", "ReadMe" and "readme" on the left and
    // "README" and "Readme" on the right, the two "README" pair first, then "ReadMe" pairs with
    // "Readme", and "readme" remains left-only.
    std::sort(lefts.begin(), lefts.end(),
              [this](quint32 a, quint32 b) { return m_left.at(a).name < m_left.at(b).name; });
    std::sort(rights.begin(), rights.end(),
              [this](quint32 a, quint32 b) { return m_right.at(a).name < m_right.at(b).name; });
    for (size_t index = 0; index < std::max(lefts.size(), rights.size()); ++index)
        pairs.emplace_back(index < lefts.size() ? lefts[index] : kAbsent, index < rights.size() ? rights[index] : kAbsent);
    // Placing waits until the pairs are complete, because the search and both sorts above read the
    // names that it moves away.
    for (const auto &[left, right] : pairs)
        place(left, right, node, below);
}

void ZPFolderMatcher::placeOneSided(const ZPListedEntry &folder, bool isLeft, ZPFolderNode &node, Below below)
{
    for (quint32 index = folder.firstChild; index < folder.firstChild + folder.childCount; ++index)
        place(isLeft ? index : kAbsent, isLeft ? kAbsent : index, node, below);
}

void ZPFolderMatcher::place(quint32 left, quint32 right, ZPFolderNode &node, Below below)
{
    // Returning before a node is made drops the entry's whole subtree and keeps it out of the
    // counts. If the left could not read "docs", the right's "docs/a.txt" arrives with `left`
    // absent and leftHides set, and ends here.
    if ((left == kAbsent && below.leftHides) || (right == kAbsent && below.rightHides))
        return;
    // Only right-only entries move to another parent; a left-only entry fits where it is, since
    // `node` carries the left spelling.
    const bool rightOnlyRespelled = left == kAbsent && below.rightRespelled;
    ZPFolderNode &parent = rightOnlyRespelled ? rightSpelledFolder(node) : node;
    // The new parent already has the right's spelling, so everything further down can hang
    // directly below the added node.
    if (rightOnlyRespelled)
        below.rightRespelled = false;
    ZPFolderNode &added = addNode(left, right, parent);
    // The flag also stays set below folders spelled alike. With "Docs/sub" on the left and
    // "docs/sub/x" on the right, "sub" matches exactly, yet "x" still belongs under "docs/sub".
    if (added.places() && !added.places()->rightName.isNull())
        below.rightRespelled = true;
    if (added.isDirectory)
        matchFolders(left, right, added, below);
}

ZPFolderNode &ZPFolderMatcher::addNode(quint32 left, quint32 right, ZPFolderNode &parent)
{
    ZPListedEntry *leftEntry = left == kAbsent ? nullptr : &m_left.at(left);
    ZPListedEntry *rightEntry = right == kAbsent ? nullptr : &m_right.at(right);
    auto created = std::make_unique<ZPFolderNode>();
    ZPFolderNode &node = *parent.appendChild(std::move(created));
    node.isOnLeft = leftEntry != nullptr;
    node.isOnRight = rightEntry != nullptr;
    // This has to come before the move below, which empties the left entry's name. The right name
    // is kept only where it differs; otherwise rightName() falls back to `name`.
    if (leftEntry && rightEntry && leftEntry->name != rightEntry->name)
        node.setRightName(rightEntry->name);
    node.name = std::move(leftEntry ? leftEntry->name : rightEntry->name);
    node.isDirectory = (leftEntry && leftEntry->isDirectory) || (rightEntry && rightEntry->isDirectory);
    node.unreadable = (leftEntry && leftEntry->unreadable) || (rightEntry && rightEntry->unreadable);
    if (leftEntry) {
        node.leftSize = leftEntry->size;
        if (leftEntry->hasTarget) {
            node.setLeftPath(m_left.target(left));
            // setLeftPath also overwrites the entry path with the target, so the link's own
            // location must be set after it. The right side below follows the same order.
            node.setLeftEntryPath(ZPFileName::join(parent.leftEntryLocation(), node.name));
        }
    }
    if (rightEntry) {
        node.rightSize = rightEntry->size;
        if (rightEntry->hasTarget) {
            node.setRightPath(m_right.target(right));
            node.setRightEntryPath(ZPFileName::join(parent.rightEntryLocation(), node.rightName()));
        }
        // A right name the node does not keep is freed at once.
        rightEntry->name = QString();
    }
    // Two files count as Identical here when their sizes are equal; no content is read. A pair of
    // folders gets its status before its children are placed.
    if (leftEntry && rightEntry)
        node.status = node.isDirectory || node.leftSize == node.rightSize ? ZPFolderStatus::Identical
                                                                         : ZPFolderStatus::Different;
    else
        node.status = leftEntry ? ZPFolderStatus::LeftOnly : ZPFolderStatus::RightOnly;
    if (!node.isDirectory)
        count(node);
    return node;
}

// The folder a one-sided entry of the right goes to when its folder is
// spelled differently on the two sides: found, or made, by the right's
// spelling from the root down, as a folder that is on neither side.
ZPFolderNode &ZPFolderMatcher::rightSpelledFolder(const ZPFolderNode &node)
{
    QStringList names;
    // The walk goes upward, so prepending yields the names from the top down. The root has no
    // parent and adds no name.
    for (const ZPFolderNode *current = &node; current->parent != nullptr; current = current->parent)
        names.prepend(current->rightName());
    ZPFolderNode *folder = m_result.root.get();
    for (const QString &name : names) {
        // Folders spelled alike on both sides are found and shared: for "src/Docs" against
        // "src/docs", "src" is reused and only "docs" is made. Later entries of that folder then
        // find the one made here.
        const auto found = std::find_if(folder->children.begin(), folder->children.end(),
                                        [&name](const auto &child) { return child->name == name; });
        if (found != folder->children.end()) {
            folder = found->get();
        } else {
            auto created = std::make_unique<ZPFolderNode>();
            created->name = name;
            // The child is owned through a unique_ptr, so node references held by callers further
            // up stay valid when a list of children grows.
            folder = folder->appendChild(std::move(created));
        }
        folder->isDirectory = true;
        folder->expanded = true;
    }
    return *folder;
}

void ZPFolderMatcher::count(const ZPFolderNode &node)
{
    ++m_result.totalCount;
    switch (node.status) {
    case ZPFolderStatus::Identical: ++m_result.identicalCount; break;
    case ZPFolderStatus::Different: ++m_result.differentCount; break;
    case ZPFolderStatus::LeftOnly: ++m_result.leftOnlyCount; break;
    case ZPFolderStatus::RightOnly: ++m_result.rightOnlyCount; break;
    }
    // Identical files have equal sizes and would add nothing. A Different file of 100 bytes on the
    // left and 250 on the right adds 150; a left-only file of 40 bytes subtracts 40.
    if (node.status == ZPFolderStatus::Identical)
        return;
    if (node.isOnRight)
        m_result.netSizeChange += qint64(node.rightSize);
    if (node.isOnLeft)
        m_result.netSizeChange -= qint64(node.leftSize);
}
