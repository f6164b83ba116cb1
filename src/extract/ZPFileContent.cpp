/*
 * Opens a path or local URL, checks that it is a regular file and copies its content into memory.
 * The constructor does all the work: openRegularFile() gives a descriptor and its status,
 * readAll() fills the buffer, and the descriptor is closed again before the constructor returns.
 * After a failure the buffer is empty and a reason is kept. leadingBytes() shares the opening step
 * but makes one read and shows a failure only as an empty result.
 */
#include "extract/ZPFileContent.h"

#include "core/ZPFormat.h"
#include "core/ZPLargePages.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kReadBlockBytes = qint64(4) << 20;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads up to length bytes at offset; the count read, or -1 on an error.
qint64 readAt(int descriptor, char *buffer, qint64 length, qint64 offset)
{
    // A signal that arrives before any data makes pread fail with EINTR, so only that error is
    // retried; any other leaves errno set for the caller.
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, size_t(length), offset);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// Opens without blocking; -1 unless the path names a regular file.
int openRegularFile(const QString &path, struct stat *status, QString *failureReason)
{
    // Without O_NONBLOCK, opening a fifo that has no writer would wait here, before fstat could
    // reject it.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        *failureReason = systemReason(errno);
        return -1;
    }
    if (::fstat(descriptor, status) != 0 || !S_ISREG(status->st_mode)) {
        ::close(descriptor);
        *failureReason = ZPFileContent::notRegularReason();
        return -1;
    }
    return descriptor;
}

} // namespace

ZPFileContent::ZPFileContent(const QUrl &url, qint64 maxBytes) : ZPFileContent(url.toLocalFile(), maxBytes)
{
}

ZPFileContent::ZPFileContent(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty()) {
        m_failureReason = systemReason(ENOENT);
        return;
    }
    struct stat status {};
    const int descriptor = openRegularFile(path, &status, &m_failureReason);
    if (descriptor < 0)
        return;
    if (status.st_size > maxBytes)
        m_failureReason = QStringLiteral("is too large to read (%1)").arg(ZPFormat::formatBytes(status.st_size));
    else
        m_isOpen = readAll(descriptor, qint64(status.st_size));
    ::close(descriptor);
    if (!m_isOpen)
        m_bytes.clear();
}

bool ZPFileContent::readAll(int descriptor, qint64 size)
{
    const bool isSized = size > 0;
    const qint64 limit = isSized ? size : kMaxUnsizedBytes;
    m_bytes.resize(qsizetype(isSized ? size : std::min(kReadBlockBytes, limit)));
    ZPLargePages::adviseForBuffer(m_bytes.constData(), size_t(m_bytes.size()));
    qint64 filled = 0;
    for (;;) {
        // A full buffer ends a sized read, so bytes appended since fstat are not fetched. With no
        // reported size the buffer doubles instead, from 4 to 8, 16, 32 and at last 64 MiB, where
        // the limit stops it.
        if (filled == m_bytes.size()) {
            if (isSized || filled == limit)
                break;
            m_bytes.resize(qsizetype(std::min(filled * 2, limit)));
        }
        const qint64 wanted = std::min(kReadBlockBytes, qint64(m_bytes.size()) - filled);
        const qint64 got = readAt(descriptor, m_bytes.data() + filled, wanted, filled);
        if (got < 0) {
            m_failureReason = systemReason(errno);
            return false;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (isSized && filled < size) {
        m_failureReason = changedSizeReason();
        return false;
    }
    // Having read exactly 64 MiB does not tell whether the file ends there, so one more byte is
    // asked for; getting it means the file is over the limit.
    if (!isSized && filled == limit) {
        char probe = 0;
        if (readAt(descriptor, &probe, 1, filled) > 0) {
            m_failureReason = QStringLiteral("is too large to read");
            return false;
        }
    }
    m_bytes.truncate(qsizetype(filled));
    return true;
}

QByteArray ZPFileContent::leadingBytes(const QString &path, qsizetype count)
{
    struct stat status {};
    QString failureReason;
    const int descriptor = openRegularFile(path, &status, &failureReason);
    if (descriptor < 0)
        return QByteArray();
    QByteArray bytes(count, Qt::Uninitialized);
    const qint64 got = readAt(descriptor, bytes.data(), count, 0);
    ::close(descriptor);
    bytes.truncate(qsizetype(std::max<qint64>(got, 0)));
    return bytes;
}

QString ZPFileContent::notRegularReason()
{
    return QStringLiteral("is not a regular file");
}

QString ZPFileContent::changedSizeReason()
{
    return QStringLiteral("changed size while it was read");
}
