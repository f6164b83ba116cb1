#pragma once

#include "extract/ZPArchiveEntry.h"

#include <QList>

// How one archive entry stands against the other archive of a pair.
enum class ZPEntryMark : quint8 {
    Same,         // the other archive has it with the same size
    OneSideOnly,  // the other archive has no entry of this name
    SizeDiffers,  // both have it, with different sizes (or a folder against a file)
};

// Two archive listings compared entry by entry, by the path stored in the
// archive (a trailing "/" of a folder ignored). Widget-free.
struct ZPArchivePairMarking {
    QList<ZPEntryMark> left;   // one mark per left entry, in listing order
    QList<ZPEntryMark> right;  // one mark per right entry
    // Names that are on one side only or whose sizes differ, each counted once.
    qsizetype differingCount = 0;

    static ZPArchivePairMarking markEntries(const QList<ZPArchiveEntry> &left, const QList<ZPArchiveEntry> &right);
};
