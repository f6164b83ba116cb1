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
    enum class Opening {
        // The file's status is read once it is open: anything but a regular
        // file is turned down, and its size at opening is known.
        Checked,
        // The path was listed as a regular file, not a link, moments ago: it
        // is opened without following a link and without a status call (one
        // system call less for each of many small files). The caller checks
        // the size by what it reads; hadSizeAtOpen is not to be asked.
        Listed,
    };

    ZPOpenRegularFile(const QByteArray &nativePath, QString *failureReason)
        : ZPOpenRegularFile(nativePath, Opening::Checked, failureReason)
    {
    }
    ZPOpenRegularFile(const QByteArray &nativePath, Opening opening, QString *failureReason);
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
    static QString notRegularReason();
    static QString systemReason(int error);

private:
    void close();

    int m_descriptor;
    quint64 m_sizeAtOpen = 0;
};
