#include "duplicates/ZPDuplicateEngine.h"

#include "duplicates/ZPSha256.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One read buffer per hashing thread, reused for every file: memory stays at
// one chunk per thread whatever the file sizes.
char *threadReadBuffer()
{
    thread_local std::unique_ptr<char[]> buffer(new char[ZPDuplicateEngine::kReadChunkBytes]);
    return buffer.get();
}

const QString kChangedSize = QStringLiteral("changed size while it was read");

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void setReason(QString *failureReason, const QString &reason)
{
    if (failureReason)
        *failureReason = reason;
}

// An open regular file that closes itself. Opening never blocks: a fifo put
// in a file's place cannot stall the scan, and is turned down unread.
class OpenRegularFile
{
public:
    OpenRegularFile(const QByteArray &nativePath, QString *failureReason)
        : m_descriptor(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        if (m_descriptor < 0) {
            setReason(failureReason, systemReason(errno));
            return;
        }
        struct stat status {};
        if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            setReason(failureReason, QStringLiteral("is no longer a regular file"));
            close();
            return;
        }
        m_sizeAtOpen = quint64(status.st_size);
    }
    ~OpenRegularFile() { close(); }
    OpenRegularFile(const OpenRegularFile &) = delete;
    OpenRegularFile &operator=(const OpenRegularFile &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }

    // Whether the file had the size it was listed with when it was opened.
    bool hadSizeAtOpen(quint64 fileSize, QString *failureReason) const
    {
        if (m_sizeAtOpen == fileSize)
            return true;
        setReason(failureReason, kChangedSize);
        return false;
    }

    // Whether the file still has the size it was listed with, after reading.
    bool stillHasSize(quint64 fileSize, QString *failureReason) const
    {
        struct stat status {};
        if (::fstat(m_descriptor, &status) == 0 && quint64(status.st_size) == fileSize)
            return true;
        setReason(failureReason, kChangedSize);
        return false;
    }

private:
    void close()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
    }

    int m_descriptor;
    quint64 m_sizeAtOpen = 0;
};

qint64 readFully(int descriptor, char *buffer, qint64 length, qint64 offset)
{
    qint64 filled = 0;
    while (filled < length) {
        const ssize_t got = ::pread(descriptor, buffer + filled, size_t(length - filled), offset + filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    return filled;
}

// Size, head and tail of a large file; false when the head cannot be read.
bool updateWithHeadAndTail(ZPSha256 &sha256, int descriptor, quint64 fileSize)
{
    char *buffer = threadReadBuffer();
    const qint64 headBytes = readFully(descriptor, buffer, ZPDuplicateEngine::kPartialDigestBytes, 0);
    if (headBytes <= 0)
        return false;
    sha256.update(buffer, size_t(headBytes));
    const qint64 tailOffset = qint64(fileSize) - ZPDuplicateEngine::kPartialDigestBytes;
    const qint64 tailBytes = readFully(descriptor, buffer, ZPDuplicateEngine::kPartialDigestBytes, tailOffset);
    sha256.update(buffer, size_t(std::max<qint64>(tailBytes, 0)));
    return true;
}

// The whole of a small file, asking for one byte more than its size: a file
// that grew gives that byte, one that shrank gives less, and a file of the
// right size ends the one read. Saves a status call per file.
bool updateWithSmallFile(ZPSha256 &sha256, int descriptor, quint64 fileSize, QString *failureReason)
{
    Q_ASSERT_X(fileSize < quint64(ZPDuplicateEngine::kReadChunkBytes), "updateWithSmallFile", "a small file fits one chunk");
    char *buffer = threadReadBuffer();
    ssize_t got = 0;
    do {
        got = ::read(descriptor, buffer, size_t(fileSize + 1));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        setReason(failureReason, systemReason(errno));
        return false;
    }
    if (quint64(got) != fileSize) {
        setReason(failureReason, kChangedSize);
        return false;
    }
    sha256.update(buffer, size_t(got));
    return true;
}

} // namespace

std::optional<QByteArray> ZPDuplicateEngine::contentDigestAtPath(const QString &path, quint64 fileSize, bool *isComplete)
{
    return contentDigestAtPath(QFile::encodeName(path), fileSize, isComplete, nullptr);
}

std::optional<QByteArray> ZPDuplicateEngine::contentDigestAtPath(const QByteArray &nativePath, quint64 fileSize,
                                                                 bool *isComplete, QString *failureReason)
{
    const OpenRegularFile file(nativePath, failureReason);
    if (!file.isOpen())
        return std::nullopt;
    ZPSha256 sha256;
    const quint64 littleEndianSize = qToLittleEndian<quint64>(fileSize);
    sha256.update(&littleEndianSize, sizeof littleEndianSize);

    if (!file.hadSizeAtOpen(fileSize, failureReason))
        return std::nullopt;
    const bool isLarge = fileSize > kLargeFileThreshold;
    if (isLarge) {
        if (!updateWithHeadAndTail(sha256, file.descriptor(), fileSize)) {
            setReason(failureReason, QStringLiteral("could not be read to its end"));
            return std::nullopt;
        }
        if (!file.stillHasSize(fileSize, failureReason))
            return std::nullopt;
    } else if (!updateWithSmallFile(sha256, file.descriptor(), fileSize, failureReason)) {
        return std::nullopt;
    }
    if (isComplete)
        *isComplete = !isLarge;
    return digestFromContext(sha256);
}

std::optional<QByteArray> ZPDuplicateEngine::fullSHA256AtPath(const QString &path, quint64 fileSize)
{
    return fullSHA256AtPath(QFile::encodeName(path), fileSize, nullptr);
}

std::optional<QByteArray> ZPDuplicateEngine::fullSHA256AtPath(const QByteArray &nativePath, quint64 fileSize,
                                                              QString *failureReason)
{
    const OpenRegularFile file(nativePath, failureReason);
    if (!file.isOpen())
        return std::nullopt;
    if (!file.hadSizeAtOpen(fileSize, failureReason))
        return std::nullopt;
    ::posix_fadvise(file.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    ZPSha256 sha256;
    if (!updateSHA256(sha256, file.descriptor(), fileSize)) {
        setReason(failureReason, QStringLiteral("could not be read to its end"));
        return std::nullopt;
    }
    if (!file.stillHasSize(fileSize, failureReason))
        return std::nullopt;
    return digestFromContext(sha256);
}

bool ZPDuplicateEngine::updateSHA256(ZPSha256 &sha256, int descriptor, quint64 maxBytes)
{
    char *buffer = threadReadBuffer();
    quint64 remaining = maxBytes;
    while (remaining > 0) {
        const qint64 wanted = qint64(std::min<quint64>(remaining, quint64(kReadChunkBytes)));
        const ssize_t got = ::read(descriptor, buffer, size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        sha256.update(buffer, size_t(got));
        remaining -= quint64(got);
        if (got < wanted)
            return remaining == 0;
    }
    return true;
}

QByteArray ZPDuplicateEngine::digestFromContext(ZPSha256 &sha256)
{
    return sha256.finish();
}

QString ZPDuplicateEngine::hexFromDigest(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex());
}
