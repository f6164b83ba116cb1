/*
 * Builds compared trees from short lists, without touching the disk, and finds nodes in them by
 * path, so that row tests can state their input as text.
 */
#include "ZPFolderTreeFixture.h"

#include "foldercompare/ZPFolderCompareEngine.h"

std::shared_ptr<ZPFolderNode> makeFolderTree(std::initializer_list<ZPFolderTreeEntry> entries)
{
    auto root = std::make_shared<ZPFolderNode>();
    root->isDirectory = true;
    // One lookup serves the whole list, so later entries are attached to folders that earlier ones
    // made.
    ZPFolderCompareEngine::NodeLookup lookup;
    for (const ZPFolderTreeEntry &entry : entries) {
        const bool isFolder = entry.path.endsWith(QLatin1Char('/'));
        const QString relative = isFolder ? entry.path.chopped(1) : entry.path;
        ZPFolderNode *node = ZPFolderCompareEngine::nodeForRelative(relative, lookup, *root);
        node->isDirectory = isFolder;
        node->status = entry.status;
        // A path is set only for a side that has the entry; Identical and Different entries get
        // both.
        if (entry.status != ZPFolderStatus::RightOnly)
            node->setLeftPath(QStringLiteral("/left/") + relative);
        if (entry.status != ZPFolderStatus::LeftOnly)
            node->setRightPath(QStringLiteral("/right/") + relative);
    }
    return root;
}

ZPFolderNode *findFolderNode(ZPFolderNode &root, const QString &relativePath)
{
    if (root.relativePath() == relativePath)
        return &root;
    for (const auto &child : root.children) {
        if (ZPFolderNode *found = findFolderNode(*child, relativePath))
            return found;
    }
    return nullptr;
}
