/*
 * Counts a group's kept and removable files and works out the bytes their removal would free, from
 * the keep flags as they stand at the call.
 */
#include "duplicates/ZPDuplicateGroup.h"

#include <QHash>
#include <QSet>

#include <algorithm>

qint64 ZPDuplicateGroup::keepCount() const
{
    return std::count_if(files.cbegin(), files.cend(), [](const ZPDuplicateFile &file) { return file.keep; });
}

qint64 ZPDuplicateGroup::removeCount() const
{
    return files.size() - keepCount();
}

quint64 ZPDuplicateGroup::reclaimableSize() const
{
    // Tallied in a first pass, because one name alone cannot tell whether the others go too. For a
    // 10-byte file with two names, marking both frees 10 bytes, counted once; marking one frees 0.
    QHash<ZPFileIdentity, quint64> namesToRemove;
    for (const ZPDuplicateFile &file : files) {
        if (!file.keep && file.linkCount > 1)
            ++namesToRemove[file.identity];
    }
    quint64 total = 0;
    QSet<ZPFileIdentity> counted;
    for (const ZPDuplicateFile &file : files) {
        if (file.keep)
            continue;
        if (file.linkCount <= 1) {
            total += file.fileSize;
        } else if (namesToRemove.value(file.identity) >= file.linkCount && !counted.contains(file.identity)) {
            counted.insert(file.identity);
            total += file.fileSize;
        }
    }
    return total;
}
