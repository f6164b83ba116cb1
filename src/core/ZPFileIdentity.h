#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// What makes two paths the same file: its device and inode. Hard links and
// paths through symbolic links or overlapping folders share one identity.
struct ZPFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const ZPFileIdentity &, const ZPFileIdentity &) = default;
};

inline size_t qHash(const ZPFileIdentity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode);
}
