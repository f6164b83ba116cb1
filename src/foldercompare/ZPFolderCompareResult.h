#pragma once

#include "core/ZPUnreadablePath.h"
#include "foldercompare/ZPFolderNode.h"

#include <QList>

#include <memory>

// A finished folder comparison: the tree and its counts over file nodes.
struct ZPFolderCompareResult {
    std::shared_ptr<ZPFolderNode> root;
    qint64 totalCount = 0;
    qint64 identicalCount = 0;
    qint64 differentCount = 0;
    qint64 leftOnlyCount = 0;
    qint64 rightOnlyCount = 0;
    // Bytes of all right-side files minus bytes of all left-side files.
    qint64 netSizeChange = 0;
    // The folders of either side that could not be read. Nothing below them
    // is compared: the other side's entries there are left out of the tree,
    // and such a folder present on both sides is Different.
    QList<ZPUnreadablePath> unreadable;
};
