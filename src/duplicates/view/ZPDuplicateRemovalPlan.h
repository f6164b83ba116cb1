#pragma once

#include "duplicates/ZPDuplicateGroup.h"

#include <QList>

// One copy to move to the Trash, with the copies of its group that stay.
struct ZPDuplicateRemovalItem {
    ZPDuplicateFile file;
    // Empty when the user marked every copy of the group for removal.
    QList<ZPDuplicateFile> keptCopies;
};

// The copies marked for removal in some groups, in group order, and how many
// of those groups would keep no copy at all.
struct ZPDuplicateRemovalPlan {
    QList<ZPDuplicateRemovalItem> items;
    qsizetype groupsLosingEveryCopy = 0;
    qsizetype filesLosingEveryCopy = 0;

    static ZPDuplicateRemovalPlan forGroups(const QList<const ZPDuplicateGroup *> &groups);
    bool isEmpty() const { return items.isEmpty(); }
    qsizetype fileCount() const { return items.size(); }
};
