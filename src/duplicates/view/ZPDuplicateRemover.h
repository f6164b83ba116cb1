#pragma once

#include "duplicates/view/ZPDuplicateRemovalPlan.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// A copy that was left where it was, and why.
struct ZPRemovalFailure {
    QString path;
    QString reason;

    friend bool operator==(const ZPRemovalFailure &, const ZPRemovalFailure &) = default;
};

struct ZPDuplicateRemovalOutcome {
    qsizetype movedCount = 0;
    QList<ZPRemovalFailure> failures;
};

// Moves the copies of a removal plan to the desktop's Trash, one by one,
// each only after checking that it is still the file the scan grouped and
// that a kept copy of its group is still there unchanged. Never deletes: a
// copy that cannot go to a Trash stays where it is. Runs off the main thread.
class ZPDuplicateRemover
{
public:
    ZPDuplicateRemover() = delete;

    static const QString &changedReason();       // "changed since the scan"
    static const QString &keptCopyGoneReason();  // "its kept copy changed since the scan"
    static const QString &noTrashReason();       // "no Trash on this drive"

    // Told the number of copies handled so far and the total.
    using ProgressBlock = std::function<void(qsizetype done, qsizetype total)>;

    // Stops before the next copy once stop is raised.
    static ZPDuplicateRemovalOutcome moveToTrash(const ZPDuplicateRemovalPlan &plan, const std::atomic_bool &stop,
                                                 const ProgressBlock &progressBlock);

    // The path is still the regular file with the device, inode, size and
    // modification time the scan recorded.
    static bool isUnchanged(const ZPDuplicateFile &file);
};
