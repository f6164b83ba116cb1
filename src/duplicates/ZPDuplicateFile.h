#pragma once

#include "core/ZPFileIdentity.h"

#include <QDateTime>
#include <QString>

// One file of a duplicate group.
struct ZPDuplicateFile {
    QString path;            // absolute, as the scan found it
    quint64 fileSize = 0;    // equal for every file of a group
    QDateTime modifiedDate;  // content modification date, in UTC (shown in local time)
    QString sha256;          // lower-case hex digest under which the file was grouped
    bool keep = false;       // the copy to keep; the others are to be removed
    // What the file was when the scan read it, so that removing it can first
    // check it is still that file: device and inode, and the modification
    // time to the nanosecond.
    ZPFileIdentity identity;
    qint64 modifiedNSecs = 0;
    // The file's number of names (hard links). Removing one name of several
    // frees nothing until every other name goes too.
    quint64 linkCount = 1;

    friend bool operator==(const ZPDuplicateFile &, const ZPDuplicateFile &) = default;
};
