#pragma once

#include "core/ZPFileIdentity.h"

#include <QByteArray>

#include <optional>

// One file collected by a duplicate scan, and the digests computed for it.
struct ZPDuplicateScanRecord {
    QByteArray nativePath;   // as found, in the file system's encoding
    quint64 size = 0;        // never 0
    qint64 modifiedMSecs = 0;  // content modification time, milliseconds since the epoch

    // Written by the digest stages under their lock.
    bool contentDigestDone = false;
    std::optional<QByteArray> contentDigest;  // size, head and tail; the whole content for small files
    std::optional<QByteArray> fullDigest;     // the whole content of a large file

    // What the file was when it was listed: device and inode, and the
    // modification time to the nanosecond.
    ZPFileIdentity identity;
    qint64 modifiedNSecs = 0;
    // Its number of names (hard links) when it was listed.
    quint64 linkCount = 1;
};
