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
        // Follows a link; the file's status is read once it is open: anything
        // but a regular file is turned down, and its size at opening is known.
        Checked,
        // The path was listed as a regular file, not a link: it is opened
        // without following a link (one put in its place since is turned
        // down, never read as if it were the file), and checked as above.
        Listed,
        // As Listed, without the status call (one system call less for each
        // of many small files). The caller checks the size by what it reads;
        // hadSizeAtOpen is not to be asked.
        ListedWithoutStatus,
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
    // The system's error when the file could not be opened, otherwise 0.
    int openError() const { return m_openError; }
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

    // Why a read did not give the bytes expected: a file that is no longer
    // a regular one (a fifo, a folder put in its place) is named as such.
    QString unexpectedReadReason(int readError) const;

    static QString changedSizeReason();
    static QString notRegularReason();
    static QString systemReason(int error);

private:
    void close();

    int m_descriptor;
    int m_openError = 0;
    quint64 m_sizeAtOpen = 0;
};
