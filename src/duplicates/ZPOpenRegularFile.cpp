/*
 * Holds a read-only descriptor and offers size checks and reads at a given offset on it. The
 * constructor leaves either an open descriptor or -1 with a reason, so callers test isOpen before
 * anything else. readAt leaves the descriptor's own position alone, whereas plain reads through
 * descriptor() move it. The pointer for the reason may be null wherever one is taken.
 */
#include "duplicates/ZPOpenRegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setReason(QString *failureReason, const QString &reason)
{
    if (failureReason)
        *failureReason = reason;
}

} // namespace

ZPOpenRegularFile::ZPOpenRegularFile(const QByteArray &nativePath, Opening opening, QString *failureReason)
    : m_descriptor(::open(nativePath.constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | (opening == Opening::Checked ? 0 : O_NOFOLLOW)))
{
    if (m_descriptor < 0) {
        // Saved at once, since later calls may overwrite errno.
        m_openError = errno;
        // ELOOP is what open gives when O_NOFOLLOW meets a link at the end of the path.
        setReason(failureReason, m_openError == ELOOP ? notRegularReason() : systemReason(m_openError));
        return;
    }
    // Nothing has checked the file type yet; a fifo or folder comes to light only when reading it
    // fails to give the expected bytes.
    if (opening == Opening::ListedWithoutStatus)
        return;
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        setReason(failureReason, notRegularReason());
        // Puts the descriptor back to -1, so isOpen turns false; openError stays 0 because the
        // opening itself worked.
        close();
        return;
    }
    m_sizeAtOpen = quint64(status.st_size);
}

ZPOpenRegularFile::~ZPOpenRegularFile()
{
    close();
}

bool ZPOpenRegularFile::hadSizeAtOpen(quint64 fileSize, QString *failureReason) const
{
    if (m_sizeAtOpen == fileSize)
        return true;
    setReason(failureReason, changedSizeReason());
    return false;
}

bool ZPOpenRegularFile::stillHasSize(quint64 fileSize, QString *failureReason) const
{
    struct stat status {};
    if (::fstat(m_descriptor, &status) == 0 && quint64(status.st_size) == fileSize)
        return true;
    setReason(failureReason, changedSizeReason());
    return false;
}

qint64 ZPOpenRegularFile::readAt(char *buffer, qint64 length, qint64 offset) const
{
    qint64 filled = 0;
    while (filled < length) {
        // Carries on where a partial read stopped: if 60 of 100 bytes arrive, the next call asks
        // for 40 at offset + 60.
        const ssize_t got = ::pread(m_descriptor, buffer + filled, size_t(length - filled), offset + filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    return filled;
}

bool ZPOpenRegularFile::readExactlyAt(char *buffer, qint64 length, qint64 offset, QString *failureReason) const
{
    // readAt returns a short count both at the end of the file and on an error, so errno has to
    // start at 0 to tell them apart.
    errno = 0;
    if (readAt(buffer, length, offset) == length)
        return true;
    setReason(failureReason, unexpectedReadReason(errno));
    return false;
}

QString ZPOpenRegularFile::unexpectedReadReason(int readError) const
{
    struct stat status {};
    // Comes before the system's error, so that a folder is named as such instead of by the error
    // its read gives.
    if (::fstat(m_descriptor, &status) == 0 && !S_ISREG(status.st_mode))
        return notRegularReason();
    return readError != 0 ? systemReason(readError) : changedSizeReason();
}

void ZPOpenRegularFile::adviseSequentialReading() const
{
    ::posix_fadvise(m_descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
}

QString ZPOpenRegularFile::changedSizeReason()
{
    return QStringLiteral("changed size while it was read");
}

QString ZPOpenRegularFile::notRegularReason()
{
    return QStringLiteral("is no longer a regular file");
}

QString ZPOpenRegularFile::systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void ZPOpenRegularFile::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    // The destructor calls this again after a refused opening; without the reset it would close a
    // number that may by then belong to another file.
    m_descriptor = -1;
}
