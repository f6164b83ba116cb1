#pragma once

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// Reading the text of files, and telling documents from other files.
// Every operation is stateless and safe on any thread.
class ZPDocumentText
{
public:
    // File kinds.
    static const QSet<QString> &documentExtensions();
    static bool isDocumentURL(const QUrl &url);

    // The text of a plain file in its encoding (byte-order mark, UTF-8, and
    // ISO-8859-1 for what is not binary); the encoding's name goes to *kind.
    // An empty or unreadable file gives an empty text and no kind; binary data
    // gives no text.
    static std::optional<QString> decodedPlainFileAtURL(const QUrl &url, QString *kind);
    // More than one zero byte in eight among the first 4,096 bytes.
    static bool looksBinary(QByteArrayView bytes);
    // One line-break convention ("\n") and plain spaces for no-break spaces.
    static QString normalizedPlainText(const QString &text);
};
