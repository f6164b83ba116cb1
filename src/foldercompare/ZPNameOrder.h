#pragma once

#include "foldercompare/ZPFolderNode.h"

#include <QCollator>

// The order of siblings in a compared tree: folders before files, then names
// in the user's locale with letter case ignored and digit runs compared by
// value (file2 before file10).
class ZPNameOrder
{
public:
    ZPNameOrder();

    // Sorts the node's children, and theirs, in place.
    void sortTree(ZPFolderNode &node) const;

    // Negative, zero or positive as `left` sorts before, with or after `right`.
    int compareNames(const QString &left, const QString &right) const;

private:
    void sortChildren(ZPFolderNode &node) const;
    void sortChildrenByKeys(ZPFolderNode &node) const;

    QCollator m_collator;
};
