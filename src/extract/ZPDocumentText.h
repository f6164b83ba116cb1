#pragma once

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

// Reading the text of files, and telling documents from other files.
// Every operation is stateless and safe on any thread.
class ZPDocumentText
{
public:
    // File kinds: the lowercased extension against fixed lists first, then
    // the file's type identifier (from its name; none for a missing file).
    static const QSet<QString> &documentExtensions();
    static const QSet<QString> &imageExtensions();
    static const QSet<QString> &audioExtensions();
    static const QSet<QString> &videoExtensions();
    // The identifiers of document types, in the order they are tried.
    static const QStringList &documentTypeIdentifiers();

    // The text after the last dot of the file name, lowercased; empty without one.
    static QString lowercasedExtension(const QUrl &url);
    // Whether the file has a type identifier that conforms to the given one.
    static bool isUTI(const QUrl &url, QStringView identifier);
    static bool isDocumentURL(const QUrl &url);
    static bool isPDFURL(const QUrl &url);
    static bool isHTMLURL(const QUrl &url);
    // The rule behind the media tests: documents answer by extension alone,
    // other files by extension, then by type identifier.
    static bool url(const QUrl &url, const QSet<QString> &extensions, QStringView identifier);
    static bool isImageURL(const QUrl &url);
    static bool isAudioURL(const QUrl &url);
    static bool isVideoURL(const QUrl &url);
    static bool isMediaURL(const QUrl &url);
    // "JPG" for photo.jpg ("Image" without an extension), else "Video",
    // "Audio" or "File".
    static QString mediaKindNameForURL(const QUrl &url);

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
