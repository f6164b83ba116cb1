#pragma once

#include "foldercompare/ZPFolderNode.h"

#include <QString>

#include <initializer_list>
#include <memory>

// A compared tree written out by hand: each entry a relative path ("/" at
// the end for a folder) and a status, listed parents first, in display order.
struct ZPFolderTreeEntry {
    QString path;
    ZPFolderStatus status;
};

std::shared_ptr<ZPFolderNode> makeFolderTree(std::initializer_list<ZPFolderTreeEntry> entries);
// The node at the relative path (no trailing "/"), or null.
ZPFolderNode *findFolderNode(ZPFolderNode &root, const QString &relativePath);
