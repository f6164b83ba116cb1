/*
 * Derives a node's paths from the names along its parent chain and stores only what cannot be
 * derived, in a part allocated on first use. The setters fill that part, and the location getters
 * climb until they meet a stored value. A null string there means nothing is kept, while an empty
 * one is a kept value.
 */
#include "foldercompare/ZPFolderNode.h"


ZPFolderNode *ZPFolderNode::appendChild(std::unique_ptr<ZPFolderNode> child)
{
    // The child keeps a plain pointer to this node, so a node must stay at its address while it
    // has children.
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

namespace {

// The path made of the nearest place kept on the way up (or "" at the root)
// and the names below it, each joined by one "/" as ZPFileName::join does;
// built in one piece, so a deep node costs one allocation, not one per level.
template <typename KeptPlace, typename NameOf>
QString pathFromParents(const ZPFolderNode &node, KeptPlace keptPlace, NameOf nameOf)
{
    std::vector<const ZPFolderNode *> below;
    const QString *kept = nullptr;
    for (const ZPFolderNode *current = &node; current != nullptr; current = current->parent) {
        // A kept place already includes the node's own name, so it is checked before the node is
        // added to `below`.
        kept = keptPlace(*current);
        if (kept != nullptr)
            break;
        if (current->parent != nullptr)
            below.push_back(current);
    }
    QString path = kept ? *kept : QString();
    // With "/l" kept at the root, "docs/a.txt" reserves 2 + 6 + 5 = 13 characters, the length of
    // "/l/docs/a.txt".
    qsizetype length = path.size();
    for (const ZPFolderNode *current : below)
        length += 1 + nameOf(*current).size();
    path.reserve(length);
    for (auto current = below.rbegin(); current != below.rend(); ++current) {
        // An empty start gets no slash, so relative paths do not begin with one.
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
            path.append(QLatin1Char('/'));
        path.append(nameOf(**current));
    }
    return path;
}

const QString &leftName(const ZPFolderNode &node)
{
    return node.name;
}

const QString &rightNameOf(const ZPFolderNode &node)
{
    const ZPFolderNode::Places *places = node.places();
    return places && !places->rightName.isNull() ? places->rightName : node.name;
}

const QString *noKeptPlace(const ZPFolderNode &)
{
    return nullptr;
}

template <QString ZPFolderNode::Places::*Member>
const QString *keptPlace(const ZPFolderNode &node)
{
    const ZPFolderNode::Places *places = node.places();
    // The test is for null, not empty: a path kept as empty also ends the climb.
    return places && !(places->*Member).isNull() ? &(places->*Member) : nullptr;
}

} // namespace

QString ZPFolderNode::relativePath() const
{
    return pathFromParents(*this, noKeptPlace, leftName);
}

QString ZPFolderNode::rightName() const
{
    return rightNameOf(*this);
}

QString ZPFolderNode::leftLocation() const
{
    return pathFromParents(*this, keptPlace<&Places::leftPath>, leftName);
}

QString ZPFolderNode::rightLocation() const
{
    return pathFromParents(*this, keptPlace<&Places::rightPath>, rightNameOf);
}

QString ZPFolderNode::leftEntryLocation() const
{
    return pathFromParents(*this, keptPlace<&Places::leftEntryPath>, leftName);
}

QString ZPFolderNode::rightEntryLocation() const
{
    return pathFromParents(*this, keptPlace<&Places::rightEntryPath>, rightNameOf);
}

ZPFolderNode::Places &ZPFolderNode::ownPlaces()
{
    if (!m_places)
        m_places = std::make_unique<Places>();
    return *m_places;
}

void ZPFolderNode::setLeftPath(const QString &path)
{
    // A null path is stored as empty but not null, so that it counts as kept.
    ownPlaces().leftPath = path.isNull() ? QLatin1String("") : path;
    ownPlaces().leftEntryPath = ownPlaces().leftPath;
    // An empty path takes the node off this side.
    isOnLeft = !path.isEmpty();
}

void ZPFolderNode::setRightPath(const QString &path)
{
    ownPlaces().rightPath = path.isNull() ? QLatin1String("") : path;
    ownPlaces().rightEntryPath = ownPlaces().rightPath;
    isOnRight = !path.isEmpty();
}

void ZPFolderNode::setLeftEntryPath(const QString &path)
{
    ownPlaces().leftEntryPath = path.isNull() ? QLatin1String("") : path;
}

void ZPFolderNode::setRightEntryPath(const QString &path)
{
    ownPlaces().rightEntryPath = path.isNull() ? QLatin1String("") : path;
}

void ZPFolderNode::setRightName(const QString &rightName)
{
    // Null is stored unchanged here and means that the right uses `name`.
    ownPlaces().rightName = rightName;
}
