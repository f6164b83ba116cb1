#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The facts of one file that a comparison shows beside it. A cheap record
// (no digest, no text) is quick enough for the interface thread; the full one
// reads the whole file and belongs on a background thread.
class ZPFileMeta
{
public:
    QString path;
    QString displayName;
    quint64 fileSize = 0;
    std::optional<QDateTime> modifiedDate;
    std::optional<QDateTime> createdDate;
    bool isDirectory = false;
    QString encodingName = QStringLiteral("\u2014");  // "UTF-8", a document kind, "Document" or "Binary"
    qint64 lineCount = 0;
    bool isBinary = false;
    std::optional<QString> sha256;  // 64 lower-case hexadecimal digits

    static ZPFileMeta metaForURL(const QUrl &url, bool readHash, bool readTextStats);
    // None when the file cannot be opened or a read fails part way, so that a
    // digest always covers the whole file.
    static std::optional<QString> sha256AtURL(const QUrl &url);
    // Lines of a text: a final line feed ends the last line rather than
    // starting another one.
    static qint64 lineCountOf(const QString &text);
};
