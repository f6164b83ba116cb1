#pragma once

#include "foldercompare/ZPFolderStatus.h"

#include <QString>

#include <memory>
#include <vector>

// One path of a compared pair of folder trees. A node owns its children; its
// parent is a plain back reference, null only for the root.
struct ZPFolderNode {
    bool isDirectory = false;
    bool expanded = true;
    QString relativePath;  // left spelling preferred; "" for the root
    QString name;          // last component of relativePath
    QString leftPath;      // absolute path on the left; empty when absent there
    QString rightPath;     // absolute path on the right; empty when absent there
    ZPFolderStatus status = ZPFolderStatus::Identical;
    quint64 leftSize = 0;
    quint64 rightSize = 0;
    std::vector<std::unique_ptr<ZPFolderNode>> children;
    ZPFolderNode *parent = nullptr;
    // The entries as reached inside the chosen folders (see ZPPathRecord);
    // equal to leftPath and rightPath unless symbolic links were followed.
    QString leftEntryPath;
    QString rightEntryPath;
    // A side of this folder could not be read: what lies below it is not
    // compared, and the folder is Different when it is on both sides.
    bool unreadable = false;

    // Takes ownership of the child, sets its parent and returns it.
    ZPFolderNode *appendChild(std::unique_ptr<ZPFolderNode> child);
};
