#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <limits>

// The whole content of a regular file, read into memory in blocks of bounded
// size. The file is opened without blocking and its status taken from the
// open descriptor: a fifo, a device, a socket or a folder is never read.
// The bytes are a private copy, so a file shortened while it is read (a log
// rotated by truncation) makes a failure, never a signal; a mapping would
// turn that into SIGBUS wherever its bytes were touched next.
class ZPFileContent
{
public:
    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();
    // Files that report no size (some under /proc) are read up to this much.
    static constexpr qint64 kMaxUnsizedBytes = qint64(64) << 20;

    // A file larger than maxBytes is not read.
    explicit ZPFileContent(const QUrl &url, qint64 maxBytes = kNoLimit);
    explicit ZPFileContent(const QString &path, qint64 maxBytes = kNoLimit);

    ZPFileContent(const ZPFileContent &) = delete;
    ZPFileContent &operator=(const ZPFileContent &) = delete;

    bool isOpen() const { return m_isOpen; }
    QByteArrayView bytes() const { return m_bytes; }
    // Why the file was not read, completing a sentence that names it
    // ("is not a regular file", "changed size while it was read", ...).
    const QString &failureReason() const { return m_failureReason; }

    // Up to count bytes from the start of a regular file, opened as above;
    // empty when the file cannot be read.
    static QByteArray leadingBytes(const QString &path, qsizetype count);

    static QString notRegularReason();
    static QString changedSizeReason();

private:
    bool readAll(int descriptor, qint64 size);

    QByteArray m_bytes;
    QString m_failureReason;
    bool m_isOpen = false;
};
