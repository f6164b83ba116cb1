#pragma once

#include <QByteArray>
#include <QString>

// A regular file open for reading, closed when this goes. Opening never
// blocks: a fifo put in a file's place cannot stall a scan, and is turned
// down unread. Failures are told as a reason that completes a sentence
// naming the file ("Permission denied", "changed size while it was read").
class ZPOpenRegularFile
{
public:
    ZPOpenRegularFile(const QByteArray &nativePath, QString *failureReason);
    ~ZPOpenRegularFile();
    ZPOpenRegularFile(const ZPOpenRegularFile &) = delete;
    ZPOpenRegularFile &operator=(const ZPOpenRegularFile &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }

    // Whether the file had the size it was listed with when it was opened.
    bool hadSizeAtOpen(quint64 fileSize, QString *failureReason) const;
    // Whether the file still has the size it was listed with, after reading.
    bool stillHasSize(quint64 fileSize, QString *failureReason) const;
    // Reads up to length bytes from offset on; the number read, short only
    // at the end of the file or on an error.
    qint64 readAt(char *buffer, qint64 length, qint64 offset) const;
    // Reads exactly length bytes from offset on; false, with the reason,
    // when the file ends first or cannot be read.
    bool readExactlyAt(char *buffer, qint64 length, qint64 offset, QString *failureReason) const;
    // Tells the system the file will be read from start to end.
    void adviseSequentialReading() const;

    static QString changedSizeReason();
    static QString systemReason(int error);

private:
    void close();

    int m_descriptor;
    quint64 m_sizeAtOpen = 0;
};
