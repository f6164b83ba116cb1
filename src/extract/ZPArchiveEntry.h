#pragma once

#include <QString>

// One entry of an archive listing.
struct ZPArchiveEntry {
    QString name;          // path inside the archive as stored
    quint64 fileSize = 0;  // uncompressed size in bytes
    bool isDirectory = false;

    friend bool operator==(const ZPArchiveEntry &, const ZPArchiveEntry &) = default;
};
