#include "duplicates/view/ZPDuplicateRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The home Trash, made when missing. Without it QFile::moveToTrash would put
// files under the working folder (it takes an empty Trash path for "."), so
// nothing is moved unless it exists as a folder.
bool homeTrashIsReady()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    const QString trash = QDir(dataHome).filePath(QStringLiteral("Trash"));
    QDir().mkdir(trash);
    return QFileInfo(trash).isDir() && !QFileInfo(trash).isSymLink();
}

// Empty when the copy went to the Trash, else the reason it stayed. The
// Trash of a drive is a folder on that drive; when there is none the move
// fails across drives and the copy stays (it is never copied and deleted).
QString moveOneToTrash(const QString &path)
{
    QFile file(path);
    if (file.moveToTrash())
        return QString();
    if (file.errorString() == qt_error_string(EXDEV))
        return ZPDuplicateRemover::noTrashReason();
    return file.errorString();
}

bool anyKeptCopyUnchanged(const QList<ZPDuplicateFile> &keptCopies)
{
    return std::any_of(keptCopies.cbegin(), keptCopies.cend(), ZPDuplicateRemover::isUnchanged);
}

// Empty when the copy may go: it is unchanged, and unless the user chose to
// remove every copy of its group, a kept copy is still there unchanged.
QString reasonToLeave(const ZPDuplicateRemovalItem &item)
{
    if (!ZPDuplicateRemover::isUnchanged(item.file))
        return ZPDuplicateRemover::changedReason();
    if (!item.keptCopies.isEmpty() && !anyKeptCopyUnchanged(item.keptCopies))
        return ZPDuplicateRemover::keptCopyGoneReason();
    return QString();
}

} // namespace

const QString &ZPDuplicateRemover::changedReason()
{
    static const QString reason = QStringLiteral("changed since the scan");
    return reason;
}

const QString &ZPDuplicateRemover::keptCopyGoneReason()
{
    static const QString reason = QStringLiteral("its kept copy changed since the scan");
    return reason;
}

const QString &ZPDuplicateRemover::noTrashReason()
{
    static const QString reason = QStringLiteral("no Trash on this drive");
    return reason;
}

ZPDuplicateRemovalOutcome ZPDuplicateRemover::moveToTrash(const ZPDuplicateRemovalPlan &plan,
                                                          const std::atomic_bool &stop,
                                                          const ProgressBlock &progressBlock)
{
    ZPDuplicateRemovalOutcome outcome;
    const bool trashReady = homeTrashIsReady();
    const qsizetype total = plan.items.size();
    for (qsizetype index = 0; index < total && !stop.load(std::memory_order_relaxed); ++index) {
        const ZPDuplicateRemovalItem &item = plan.items[index];
        QString reason = trashReady ? reasonToLeave(item) : noTrashReason();
        if (reason.isEmpty())
            reason = moveOneToTrash(item.file.path);
        if (reason.isEmpty())
            ++outcome.movedCount;
        else
            outcome.failures.append(ZPRemovalFailure{item.file.path, reason});
        if (progressBlock)
            progressBlock(index + 1, total);
    }
    return outcome;
}

bool ZPDuplicateRemover::isUnchanged(const ZPDuplicateFile &file)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(file.path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const qint64 modifiedNSecs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return quint64(status.st_dev) == file.identity.device && quint64(status.st_ino) == file.identity.inode
        && quint64(status.st_size) == file.fileSize && modifiedNSecs == file.modifiedNSecs;
}
