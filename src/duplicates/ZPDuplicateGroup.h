#pragma once

#include "duplicates/ZPDuplicateFile.h"

#include <QList>
#include <QString>

// A set of files with identical content.
struct ZPDuplicateGroup {
    QString groupKey;       // lower-case hex of the final digest
    QString displayName;    // the first file's name, "Group" without one
    qint64 category = 0;    // 1 images ... 6 others
    QList<ZPDuplicateFile> files;
    quint64 fileSize = 0;   // the size of each file

    qint64 keepCount() const;
    qint64 removeCount() const;
    // The bytes that removing the copies not kept would free: a file with
    // several names counts only when every one of its names is to be removed
    // (a scan lists each file once, so a name outside the group keeps it).
    quint64 reclaimableSize() const;

    friend bool operator==(const ZPDuplicateGroup &, const ZPDuplicateGroup &) = default;
};
