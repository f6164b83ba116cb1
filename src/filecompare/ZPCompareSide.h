#pragma once

#include "filecompare/ZPTextFileFormat.h"

#include <QString>
#include <QUrl>

#include <optional>

// A file's size and modification time when it was read; a write that would
// replace the file checks the file still has them.
struct ZPFileStamp {
    qint64 size = -1;
    qint64 modifiedNanoseconds = 0;

    // The stamp of the file now; none when it cannot be examined.
    static std::optional<ZPFileStamp> ofPath(const QString &path);

    friend bool operator==(const ZPFileStamp &, const ZPFileStamp &) = default;
};

// What one side of a text comparison read from its file.
struct ZPCompareSide {
    QUrl url;
    // The text to compare; none for a file that is not text (binary data).
    std::optional<QString> text;
    // The name of what was read: "UTF-8", "ISO-8859-1", "PDF", "DOCX" ...
    QString kind;
    // Why the file could not be read, as a sentence naming it; empty when read.
    QString failure;
    // How a plain text file was written (documents are never rewritten).
    ZPTextFileFormat format;
    ZPFileStamp stamp;

    // Reads one side: checks first what the path is, so a folder, a fifo or
    // a device is never opened for reading, and a missing or unreadable file
    // is reported rather than compared as empty text.
    static ZPCompareSide read(const QUrl &url);
    // Whether the location is a regular file: only those are opened to read
    // facts or media properties, since a fifo or a device blocks its reader.
    static bool isRegularFile(const QUrl &url);
    // The sentence for a file that cannot be compared.
    static QString failureMessage(const QString &path, const QString &reason);
};
