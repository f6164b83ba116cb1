/*
 * Copies a file, folder or link by building the whole copy under a temporary name beside the
 * destination and then renaming it into place. copyItem checks the request, copyTree sends each
 * item to copyFile, copyLink or copyFolder, and copyFolder calls copyTree again for its entries.
 * placeCopy makes the finished copy visible, with or without replacing what is there. Failures
 * travel up as false with the first error filled in, and the temporary tree is removed on the way
 * out.
 */
#include "foldercompare/ZPFileCopier.h"

#include "foldercompare/ZPFileName.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes moved per read/write when the kernel cannot copy within itself.
constexpr std::size_t kCopyChunkBytes = 1 << 20;
// Longest link target read back; Linux allows PATH_MAX.
constexpr std::size_t kMaxLinkTargetBytes = 4096;

QString reasonFor(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void fail(ZPFolderError *error, int code, const QString &message)
{
    // Callers that pass no error object still get the false result.
    if (error)
        *error = {QStringLiteral("POSIX"), code, message, QString()};
}

void failCopy(ZPFolderError *error, int code, const QString &source, const QString &destination)
{
    fail(error, code, QStringLiteral("Could not copy “%1” to “%2”: %3.").arg(source, destination, reasonFor(code)));
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b" gives "/a", "/a" gives "/", and a plain "a" gives "." for the current folder.
    if (slash <= 0)
        return slash == 0 ? QByteArray("/") : QByteArray(".");
    return path.left(slash);
}

QByteArray temporaryNameBeside(const QByteArray &destination)
{
    // The name lies in the destination's own folder so that the later rename stays within one file
    // system; the 64 random bits keep parallel copies apart.
    const quint64 random = QRandomGenerator::global()->generate64();
    return parentOf(destination) + "/.zephyne-partial-" + QByteArray::number(random, 16);
}

QByteArray canonical(const QByteArray &path)
{
    char resolved[PATH_MAX];
    // realpath resolves existing paths only, so a missing one comes back empty.
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

// Whether `folder` is `item` or lies below it, links resolved.
bool isInside(const QByteArray &folder, const QByteArray &item)
{
    const QByteArray folderPath = canonical(folder);
    const QByteArray itemPath = canonical(item);
    if (folderPath.isEmpty() || itemPath.isEmpty())
        return false;
    // The added slash keeps siblings apart: "/data/ab" is not inside "/data/a", but "/data/a/b"
    // is.
    return folderPath == itemPath || folderPath.startsWith(itemPath.endsWith('/') ? itemPath : itemPath + '/');
}

bool lstatPath(const QByteArray &path, struct stat *status)
{
    // lstat looks at a link itself, so a link whose target is missing still counts as an existing
    // item.
    return ::lstat(path.constData(), status) == 0;
}

bool writeAll(int descriptor, const char *bytes, ssize_t length)
{
    // write may take fewer bytes than it was given, so the loop goes on with the rest; an
    // interrupted call is repeated.
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, std::size_t(length));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        length -= written;
    }
    return true;
}

// Copies the bytes in the kernel where it can, with reads and writes
// otherwise, adding what it copied to *copied.
bool copyBytes(int from, int to, qint64 *copied, const std::function<void()> &blockCopied)
{
    for (;;) {
        // Null offsets make the kernel advance both descriptors' own positions, so the read and
        // write loop below can go on exactly where this one stopped.
        const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, kCopyChunkBytes, 0);
        if (moved == 0)
            return true;
        if (moved > 0) {
            *copied += moved;
            if (blockCopied)
                blockCopied();
            continue;
        }
        if (errno == EINTR)
            continue;
        // These codes mean that the kernel cannot copy between these two files, which plain reads
        // and writes still can. Others, such as a full disk, are real failures.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break;
    }
    std::vector<char> buffer(kCopyChunkBytes);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(to, buffer.data(), got))
            return false;
        *copied += got;
        if (blockCopied)
            blockCopied();
    }
}

std::function<void()> &blockCopiedHook()
{
    // One hook for the whole process, empty until setBlockCopiedHook fills it; copyBytes calls it
    // after each block it has moved.
    static std::function<void()> hook;
    return hook;
}

} // namespace

// One item to copy: native paths to act on, and the paths to name in messages
// (the destination as it will be called, not its temporary name).
struct ZPFileCopier::Job {
    QByteArray source;
    QByteArray target;
    QString sourceShown;
    QString destinationShown;
    bool durable = false;

    Job child(const QByteArray &nativeName) const
    {
        const QString name = ZPFileName::decode(nativeName);
        // The target lies in the temporary tree while the shown destination uses the final name,
        // so messages do not mention the temporary one.
        return {source + '/' + nativeName, target + '/' + nativeName, ZPFileName::join(sourceShown, name),
                ZPFileName::join(destinationShown, name), durable};
    }
};

bool ZPFileCopier::exists(const QString &path)
{
    struct stat status {};
    return lstatPath(ZPFileName::encode(path), &status);
}

bool ZPFileCopier::makeFolder(const QString &path, ZPFolderError *error)
{
    const QByteArray native = ZPFileName::encode(path);
    struct stat status {};
    // stat follows links, so a link to a folder is accepted as the folder.
    if (::stat(native.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return true;
        fail(error, ENOTDIR, QStringLiteral("Could not create the folder “%1”: %2.").arg(path, reasonFor(ENOTDIR)));
        return false;
    }
    const QByteArray parent = parentOf(native);
    // For "/a/b/c" this makes "/a", then "/a/b", before the mkdir below. The recursion ends at an
    // existing folder, at "/" (its own parent) or at ".".
    if (parent != native && parent != "." && !makeFolder(ZPFileName::decode(parent), error))
        return false;
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST) {
        const int code = errno;
        fail(error, code, QStringLiteral("Could not create the folder “%1”: %2.").arg(path, reasonFor(code)));
        return false;
    }
    return true;
}

bool ZPFileCopier::copyItem(const QString &source, const QString &destination, bool overwrite, ZPFolderError *error)
{
    if (source.isEmpty() || destination.isEmpty()) {
        if (error)
            *error = ZPFolderError::zephyne(1, QStringLiteral("Missing path"));
        return false;
    }
    const QByteArray nativeDestination = ZPFileName::encode(destination);
    // The parent has to exist before isInside runs, since a path that cannot be resolved counts as
    // not inside.
    if (!makeFolder(ZPFileName::decode(parentOf(nativeDestination)), error))
        return false;
    // Copying "/a" to "/a/b/c" would make copyFolder meet its own growing copy, so a destination
    // folder equal to the source or below it is refused.
    if (isInside(parentOf(nativeDestination), ZPFileName::encode(source))) {
        fail(error, EINVAL, QStringLiteral("Could not copy “%1” to “%2”: a folder cannot be copied into itself.")
                                .arg(source, destination));
        return false;
    }
    // Refuses before any bytes are copied; renameWithoutReplacing checks again at the end, as an
    // item may appear in the meantime.
    if (!overwrite && exists(destination)) {
        failCopy(error, EEXIST, source, destination);
        return false;
    }
    // A file that replaces an older one reaches the disk before the rename, so
    // a crash leaves the old or the new file, never an empty one.
    const bool replacing = exists(destination);
    const Job job{ZPFileName::encode(source), temporaryNameBeside(nativeDestination), source, destination, replacing};
    if (!copyTree(job, error)) {
        // A failed copy may have left part of a tree under the temporary name.
        removeTree(job.target);
        return false;
    }
    return placeCopy(job.target, destination, overwrite, error);
}

bool ZPFileCopier::copyTree(const Job &job, ZPFolderError *error)
{
    struct stat status {};
    // lstat keeps links as links: they are copied themselves and not followed, so a link that
    // points back up the tree cannot cause endless recursion.
    if (!lstatPath(job.source, &status)) {
        const int code = errno;
        fail(error, code, QStringLiteral("Could not read “%1”: %2.").arg(job.sourceShown, reasonFor(code)));
        return false;
    }
    if (S_ISLNK(status.st_mode))
        return copyLink(job, error);
    if (S_ISDIR(status.st_mode))
        return copyFolder(job, status, error);
    if (S_ISREG(status.st_mode))
        return copyFile(job, status, error);
    // Sockets, pipes and devices end up here, and one of them fails the copy of the whole folder
    // around it.
    fail(error, ENOTSUP, QStringLiteral("Could not copy “%1”: it is not a file, folder or symbolic link.")
                             .arg(job.sourceShown));
    return false;
}

void ZPFileCopier::setBlockCopiedHook(std::function<void()> hook)
{
    blockCopiedHook() = std::move(hook);
}

// The source is opened without following a link and without blocking, and
// must still be a regular file once open. Its size then is the size the copy
// must have: a source that shrinks or grows while it is copied (a log rotated
// or written to) fails the copy, so what stood at the destination stays.
bool ZPFileCopier::copyFile(const Job &job, const struct stat &status, ZPFolderError *error)
{
    // O_NOFOLLOW refuses a link put in the file's place since lstat, and O_NONBLOCK keeps the open
    // from waiting on a pipe.
    const int from = ::open(job.source.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) {
        const int code = errno;
        fail(error, code, QStringLiteral("Could not read “%1”: %2.").arg(job.sourceShown, reasonFor(code)));
        return false;
    }
    struct stat opened {};
    if (::fstat(from, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(from);
        fail(error, ENOTSUP, QStringLiteral("Could not copy “%1”: it is no longer a regular file.").arg(job.sourceShown));
        return false;
    }
    // O_EXCL refuses a name that is already taken, and 0600 keeps the unfinished copy to its owner
    // until fchmod sets the real mode.
    const int to = ::open(job.target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        const int code = errno;
        ::close(from);
        failCopy(error, code, job.sourceShown, job.destinationShown);
        return false;
    }
    const timespec times[2] = {status.st_atim, status.st_mtim};
    qint64 copiedBytes = 0;
    errno = 0;
    const bool bytesCopied = copyBytes(from, to, &copiedBytes, blockCopiedHook());
    int code = errno;
    struct stat after {};
    // The byte count catches a source that ended early or ran on; the second fstat catches a size
    // change after the last read.
    const bool unchanged = bytesCopied && copiedBytes == qint64(opened.st_size) && ::fstat(from, &after) == 0
                           && after.st_size == opened.st_size;
    // Mode and times come after the bytes, because writing changes the modification time and can
    // clear the set-user-ID bit. fsync comes last so that it covers them too.
    bool copied = unchanged && ::fchmod(to, status.st_mode & 07777) == 0 && ::futimens(to, times) == 0
                  && (!job.durable || ::fsync(to) == 0);
    // With the bytes in place, a failure can only come from the steps just above, so their errno
    // replaces the one from copyBytes.
    if (unchanged)
        code = errno;
    // close stands first so that it runs even after a failure, and its own result counts because
    // some file systems report a write error only then.
    copied = (::close(to) == 0) && copied;
    ::close(from);
    if (bytesCopied && !unchanged) {
        fail(error, EIO, QStringLiteral("Could not copy “%1” to “%2”: the file changed size while it was copied "
                                        "(%3 bytes when the copy began, %4 bytes copied).")
                             .arg(job.sourceShown, job.destinationShown)
                             .arg(qint64(opened.st_size))
                             .arg(copiedBytes));
        return false;
    }
    if (!copied)
        failCopy(error, code ? code : EIO, job.sourceShown, job.destinationShown);
    return copied;
}

bool ZPFileCopier::copyLink(const Job &job, ZPFolderError *error)
{
    char target[kMaxLinkTargetBytes];
    const ssize_t length = ::readlink(job.source.constData(), target, sizeof target);
    // readlink cuts a long target short without saying so, so a result that fills the buffer is
    // treated as too long.
    if (length < 0 || std::size_t(length) >= sizeof target) {
        const int code = length < 0 ? errno : ENAMETOOLONG;
        fail(error, code, QStringLiteral("Could not read the link “%1”: %2.").arg(job.sourceShown, reasonFor(code)));
        return false;
    }
    // readlink adds no ending zero; building a QByteArray from the length supplies it.
    if (::symlink(QByteArray(target, length).constData(), job.target.constData()) != 0) {
        failCopy(error, errno, job.sourceShown, job.destinationShown);
        return false;
    }
    return true;
}

bool ZPFileCopier::copyFolder(const Job &job, const struct stat &status, ZPFolderError *error)
{
    // The owner needs write access to fill the folder, even when the source folder is read-only;
    // the real mode follows at the end.
    if (::mkdir(job.target.constData(), 0700) != 0) {
        failCopy(error, errno, job.sourceShown, job.destinationShown);
        return false;
    }
    DIR *folder = ::opendir(job.source.constData());
    if (folder == nullptr) {
        const int code = errno;
        fail(error, code, QStringLiteral("Could not read the folder “%1”: %2.").arg(job.sourceShown, reasonFor(code)));
        return false;
    }
    bool copied = true;
    errno = 0;
    while (const dirent *found = ::readdir(folder)) {
        const QByteArray name(found->d_name);
        // These name the folder itself and its parent; following them would never end.
        if (name == "." || name == "..")
            continue;
        // The first entry that fails ends the loop, and its error is the one reported. The part
        // already copied is left for copyItem to remove.
        if (!copyTree(job.child(name), error)) {
            copied = false;
            break;
        }
    }
    ::closedir(folder);
    if (!copied)
        return false;
    // Set after the entries are in, since each new entry changes the folder's modification time
    // and a read-only mode would refuse it.
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (::chmod(job.target.constData(), status.st_mode & 07777) != 0
        || ::utimensat(AT_FDCWD, job.target.constData(), times, 0) != 0) {
        failCopy(error, errno, job.sourceShown, job.destinationShown);
        return false;
    }
    return true;
}

// Moves the finished copy to its destination. What stood there is swapped
// out in one step and only then removed, so it is never lost to a failed copy.
bool ZPFileCopier::placeCopy(const QByteArray &temporary, const QString &destination, bool overwrite,
                             ZPFolderError *error)
{
    const QByteArray target = ZPFileName::encode(destination);
    struct stat status {};
    // When overwriting is allowed but nothing stands there, the move without replacing is used, so
    // an item that appears just now makes it fail instead of being lost.
    const bool replacing = overwrite && lstatPath(target, &status);
    if (replacing ? swapIntoPlace(temporary, target) : renameWithoutReplacing(temporary, target))
        return true;
    // Saved before removeTree, whose own calls can change errno.
    const int code = errno;
    removeTree(temporary);
    fail(error, code, QStringLiteral("Could not move the copy into place at “%1”: %2.").arg(destination, reasonFor(code)));
    return false;
}

bool ZPFileCopier::renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    // The kernel checks and renames in one step, failing with EEXIST when the name is taken.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two codes point to a missing call or flag; other errors are the answer and are
    // passed on in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat status {};
    if (lstatPath(to, &status)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// Exchanges the copy with what stood at the destination in one step, then
// removes the old item. File systems without the exchange get the same
// outcome in three renames, the old item put back if the second one fails.
bool ZPFileCopier::swapIntoPlace(const QByteArray &copy, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, copy.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        // After the exchange the temporary name holds the old item, so this removes what was
        // replaced and not the new copy.
        removeTree(copy);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The old item moves to a second temporary name in the same folder, which frees the
    // destination for the copy.
    const QByteArray aside = temporaryNameBeside(target);
    if (::rename(target.constData(), aside.constData()) != 0)
        return false;
    if (::rename(copy.constData(), target.constData()) != 0) {
        const int code = errno;
        ::rename(aside.constData(), target.constData());
        // Putting the old item back may change errno, but placeCopy has to report why the copy
        // could not move in.
        errno = code;
        return false;
    }
    // Reached only once the copy stands at the destination, so the old item is no longer needed.
    removeTree(aside);
    return true;
}

void ZPFileCopier::removeTree(const QByteArray &path)
{
    struct stat status {};
    // lstat makes a link to a folder count as a link: it is unlinked, and the folder it points to
    // is left alone.
    if (!lstatPath(path, &status))
        return;
    if (!S_ISDIR(status.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    // The entries go first because rmdir removes only an empty folder. Errors are not reported, so
    // a tree that cannot be removed in full stays behind in part.
    if (DIR *folder = ::opendir(path.constData())) {
        while (const dirent *found = ::readdir(folder)) {
            const QByteArray name(found->d_name);
            if (name != "." && name != "..")
                removeTree(path + '/' + name);
        }
        ::closedir(folder);
    }
    ::rmdir(path.constData());
}
