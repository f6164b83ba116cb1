/*
 * Flattens the groups into one list of removals, pairing each marked copy with the copies its
 * group keeps.
 */
#include "duplicates/view/ZPDuplicateRemovalPlan.h"

ZPDuplicateRemovalPlan ZPDuplicateRemovalPlan::forGroups(const QList<const ZPDuplicateGroup *> &groups)
{
    ZPDuplicateRemovalPlan plan;
    for (const ZPDuplicateGroup *group : groups) {
        if (group->removeCount() == 0)
            continue;
        QList<ZPDuplicateFile> kept;
        for (const ZPDuplicateFile &file : group->files) {
            if (file.keep)
                kept.append(file);
        }
        // A group of three files, all marked, adds 1 to the groups and 3 to the files, and its
        // items carry an empty kept list.
        if (kept.isEmpty()) {
            ++plan.groupsLosingEveryCopy;
            plan.filesLosingEveryCopy += group->files.size();
        }
        for (const ZPDuplicateFile &file : group->files) {
            if (!file.keep)
                plan.items.append(ZPDuplicateRemovalItem{file, kept});
        }
    }
    return plan;
}
