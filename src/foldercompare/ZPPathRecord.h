#pragma once

#include <QList>
#include <QString>

// One entry found by a folder scan.
struct ZPPathRecord {
    // The entry is a folder (for a followed symbolic link: its target is one).
    bool isDirectory = false;
    // The path below the scanned folder as spelled on disk, "/"-separated,
    // without a leading "/".
    QString relative;
    // The entry's absolute path; for a followed link, the resolved target.
    QString absolute;
    // The entry as reached inside the scanned folder: the scanned folder joined
    // with `relative`. It differs from `absolute` only for a followed link and
    // what lies below one. Copies read from here, so a link is copied as a link.
    QString entryPath;
    // Size in bytes for files (for a link not followed: the link's own size);
    // 0 for folders.
    quint64 size = 0;
};

Q_DECLARE_TYPEINFO(ZPPathRecord, Q_RELOCATABLE_TYPE);

// The entries of one side in the order the walk found them. Every entry is
// kept, also where two names differ only in letter case (which one folder can
// hold on Linux); the comparison matches the two sides ignoring case.
using ZPPathRecords = QList<ZPPathRecord>;
