/*
 * Computes two SHA-256 digests of a file: a content digest over the size plus the head and tail of
 * a large file or the whole of a small one, and a full digest over the content alone. As the size
 * is hashed first, the two differ even for a small file. Both open the file, compare its size with
 * the caller's, read through the thread's buffer and give nullopt when a check fails. The variants
 * for listed files open without following a link, the others follow one.
 */
#include "duplicates/ZPDuplicateEngine.h"

#include "duplicates/ZPOpenRegularFile.h"
#include "duplicates/ZPSha256.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// One read buffer per hashing thread, reused for every file: memory stays at
// one chunk per thread whatever the file sizes.
char *threadReadBuffer()
{
    // Shared by every helper on the thread, so what one read puts here must be hashed before the
    // next read overwrites it.
    thread_local std::unique_ptr<char[]> buffer(new char[ZPDuplicateEngine::kReadChunkBytes]);
    return buffer.get();
}

void setReason(QString *failureReason, const QString &reason)
{
    if (failureReason)
        *failureReason = reason;
}

// Size, head and tail of a large file; false when the head cannot be read.
bool updateWithHeadAndTail(ZPSha256 &sha256, const ZPOpenRegularFile &file, quint64 fileSize)
{
    char *buffer = threadReadBuffer();
    const qint64 headBytes = file.readAt(buffer, ZPDuplicateEngine::kPartialDigestBytes, 0);
    if (headBytes <= 0)
        return false;
    sha256.update(buffer, size_t(headBytes));
    // Needs a file of at least kPartialDigestBytes, or the offset would be negative. With a
    // partial size of P, a file of 3P bytes has its tail read from 2P; below 2P head and tail
    // overlap and some bytes are hashed twice, which does no harm because files of equal size
    // overlap alike.
    const qint64 tailOffset = qint64(fileSize) - ZPDuplicateEngine::kPartialDigestBytes;
    const qint64 tailBytes = file.readAt(buffer, ZPDuplicateEngine::kPartialDigestBytes, tailOffset);
    sha256.update(buffer, size_t(std::max<qint64>(tailBytes, 0)));
    return true;
}

// The whole of a small file, asking for one byte more than its size: a file
// that grew gives that byte, one that shrank gives less, and a file of the
// right size ends the one read. Saves a status call per file.
bool updateWithSmallFile(ZPSha256 &sha256, const ZPOpenRegularFile &file, quint64 fileSize, QString *failureReason)
{
    // Strictly less, because the read asks for fileSize + 1 bytes and would otherwise overrun the
    // buffer by one. contentDigest sends files of up to kLargeFileThreshold bytes here, so that
    // threshold must stay below kReadChunkBytes.
    Q_ASSERT_X(fileSize < quint64(ZPDuplicateEngine::kReadChunkBytes), "updateWithSmallFile", "a small file fits one chunk");
    char *buffer = threadReadBuffer();
    ssize_t got = 0;
    do {
        // Reads from the descriptor's own position, so the file must be freshly opened with
        // nothing read from it yet.
        got = ::read(file.descriptor(), buffer, size_t(fileSize + 1));
    } while (got < 0 && errno == EINTR);
    if (got < 0 || quint64(got) != fileSize) {
        // errno means something only after a failed read; 0 stands for a wrong byte count, which
        // is then reported as a changed size.
        setReason(failureReason, file.unexpectedReadReason(got < 0 ? errno : 0));
        return false;
    }
    sha256.update(buffer, size_t(got));
    return true;
}

void updateWithSize(ZPSha256 &sha256, quint64 fileSize)
{
    // A fixed byte order gives the same digest on every machine: a size of 300 is hashed as the
    // bytes 2C 01 followed by six zeros.
    const quint64 littleEndianSize = qToLittleEndian<quint64>(fileSize);
    sha256.update(&littleEndianSize, sizeof littleEndianSize);
}

// Size, then head and tail of a large file or the whole of a small one.
std::optional<QByteArray> contentDigest(const QByteArray &nativePath, quint64 fileSize, ZPOpenRegularFile::Opening opening,
                                        bool *isComplete, QString *failureReason)
{
    const ZPOpenRegularFile file(nativePath, opening, failureReason);
    if (!file.isOpen())
        return std::nullopt;
    // Without the status call the recorded size stays 0 and this check would refuse the file;
    // updateWithSmallFile compares the size by what it reads instead.
    if (opening != ZPOpenRegularFile::Opening::ListedWithoutStatus && !file.hadSizeAtOpen(fileSize, failureReason))
        return std::nullopt;
    ZPSha256 sha256;
    updateWithSize(sha256, fileSize);
    // A file of exactly kLargeFileThreshold bytes counts as small. contentDigestOfListedFile draws
    // the same line, and the two must stay in step.
    const bool isLarge = fileSize > ZPDuplicateEngine::kLargeFileThreshold;
    if (isLarge) {
        if (!updateWithHeadAndTail(sha256, file, fileSize)) {
            setReason(failureReason, QStringLiteral("could not be read to its end"));
            return std::nullopt;
        }
        // Head and tail say nothing of a size change in between, so the size is asked again before
        // the digest is given out.
        if (!file.stillHasSize(fileSize, failureReason))
            return std::nullopt;
    } else if (!updateWithSmallFile(sha256, file, fileSize, failureReason)) {
        return std::nullopt;
    }
    // Written on success only. False means that just the size, head and tail were hashed, so equal
    // digests do not yet prove equal content.
    if (isComplete)
        *isComplete = !isLarge;
    return ZPDuplicateEngine::digestFromContext(sha256);
}

// The plain SHA-256 of the whole content.
std::optional<QByteArray> fullDigest(const QByteArray &nativePath, quint64 fileSize, ZPOpenRegularFile::Opening opening,
                                     QString *failureReason)
{
    const ZPOpenRegularFile file(nativePath, opening, failureReason);
    if (!file.isOpen())
        return std::nullopt;
    // Relies on the size recorded at opening, so this function must not be given
    // ListedWithoutStatus.
    if (!file.hadSizeAtOpen(fileSize, failureReason))
        return std::nullopt;
    file.adviseSequentialReading();
    ZPSha256 sha256;
    if (!ZPDuplicateEngine::updateSHA256(sha256, file.descriptor(), fileSize)) {
        setReason(failureReason, QStringLiteral("could not be read to its end"));
        return std::nullopt;
    }
    // updateSHA256 stops after fileSize bytes and would not notice a file that grew; this second
    // check does.
    if (!file.stillHasSize(fileSize, failureReason))
        return std::nullopt;
    return ZPDuplicateEngine::digestFromContext(sha256);
}

} // namespace

std::optional<QByteArray> ZPDuplicateEngine::contentDigestAtPath(const QString &path, quint64 fileSize, bool *isComplete)
{
    return contentDigestAtPath(QFile::encodeName(path), fileSize, isComplete, nullptr);
}

std::optional<QByteArray> ZPDuplicateEngine::contentDigestAtPath(const QByteArray &nativePath, quint64 fileSize,
                                                                 bool *isComplete, QString *failureReason)
{
    return contentDigest(nativePath, fileSize, ZPOpenRegularFile::Opening::Checked, isComplete, failureReason);
}

std::optional<QByteArray> ZPDuplicateEngine::contentDigestOfListedFile(const QByteArray &nativePath, quint64 fileSize,
                                                                       QString *failureReason)
{
    // The read of a small file checks its size by itself, so the status call can be spared; a
    // large file is read only in part and needs it.
    const auto opening = fileSize > kLargeFileThreshold ? ZPOpenRegularFile::Opening::Listed
                                                        : ZPOpenRegularFile::Opening::ListedWithoutStatus;
    return contentDigest(nativePath, fileSize, opening, nullptr, failureReason);
}

std::optional<QByteArray> ZPDuplicateEngine::fullSHA256AtPath(const QString &path, quint64 fileSize)
{
    return fullSHA256AtPath(QFile::encodeName(path), fileSize, nullptr);
}

std::optional<QByteArray> ZPDuplicateEngine::fullSHA256AtPath(const QByteArray &nativePath, quint64 fileSize,
                                                              QString *failureReason)
{
    return fullDigest(nativePath, fileSize, ZPOpenRegularFile::Opening::Checked, failureReason);
}

std::optional<QByteArray> ZPDuplicateEngine::fullSHA256OfListedFile(const QByteArray &nativePath, quint64 fileSize,
                                                                    QString *failureReason)
{
    return fullDigest(nativePath, fileSize, ZPOpenRegularFile::Opening::Listed, failureReason);
}

// Hashes maxBytes from the descriptor's current position and returns true only when all of them
// were read; a maxBytes of 0 reads nothing and succeeds. Bytes hashed before a failure stay in
// sha256, so the caller must discard it on false.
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
        // A short read ends the loop as a failure: wanted is at most remaining, so some bytes are
        // still owed.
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
