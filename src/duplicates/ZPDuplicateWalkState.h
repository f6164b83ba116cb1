#pragma once

#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/ZPDuplicateScanRecord.h"
#include "duplicates/ZPFileIdentity.h"

#include <QList>
#include <QSet>

#include <atomic>
#include <deque>
#include <functional>

// What one scan's walk carries from folder to folder.
struct ZPDuplicateWalkState {
    bool includeHidden = false;
    bool followSymlinks = false;
    // Raised: the walk ends at its next folder entry.
    const std::atomic_bool *stop = nullptr;
    ZPDuplicateEngine::ProgressBlock progressBlock;
    // Told of each record as it is appended, with its index.
    std::function<void(qsizetype)> recorded;

    // Appending never moves earlier records, so work on them can go on meanwhile.
    std::deque<ZPDuplicateScanRecord> files;
    QSet<ZPFileIdentity> seen;     // files recorded or turned down
    QSet<ZPFileIdentity> visited;  // folders entered
    qint64 listed = 0;
    QList<ZPUnreadablePath> unreadable;

    bool isStopped() const { return stop && stop->load(std::memory_order_relaxed); }
};
