#pragma once

#include "extract/ZPArchiveEntry.h"

#include <QList>
#include <QString>

// The entries of an archive, or why none could be listed.
struct ZPArchiveListing {
    bool success = false;
    QString errorMessage;
    QList<ZPArchiveEntry> entries;
    quint64 totalBytes = 0;  // uncompressed sizes of the entries that are not directories

    static ZPArchiveListing failure(const QString &message)
    {
        ZPArchiveListing listing;
        listing.errorMessage = message;
        return listing;
    }

    void add(const ZPArchiveEntry &entry)
    {
        entries.append(entry);
        if (!entry.isDirectory)
            totalBytes += entry.fileSize;
    }
};
