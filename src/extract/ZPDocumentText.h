#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <functional>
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
    // The same decoding of bytes already in memory; isDocument lets bytes
    // that look binary decode as ISO-8859-1.
    static std::optional<QString> decodedPlainBytes(QByteArrayView bytes, bool isDocument, QString *kind);
    // A zero byte among the first 8,000 bytes, unless a UTF-16 or UTF-32
    // byte-order mark opens them.
    static bool looksBinary(QByteArrayView bytes);
    // One line-break convention ("\n") and plain spaces for no-break spaces.
    static QString normalizedPlainText(const QString &text);

    // The text to compare: none for media, archives and binary files; the
    // name of what was read ("PDF", "DOCX", "UTF-8", ...) goes to *kind.
    static std::optional<QString> plainTextFromURL(const QUrl &url, QString *kind);
    // The same; a document that cannot be read (a damaged container, a PDF
    // that cannot be opened) gives no text and the reason, a sentence, in
    // *problem (left empty otherwise).
    static std::optional<QString> plainTextFromURL(const QUrl &url, QString *kind, QString *problem);

    // A ZIP-based document's text (none when it holds no paragraph), or the
    // reason it could not be read.
    struct Reading {
        std::optional<QString> text;
        QString problem;
    };
    // Word: the body, then footnotes and endnotes; runs' tabs and breaks as
    // white space; neither field instructions, deleted changes nor the
    // fallback copy of alternate content.
    static Reading wordTextFromURL(const QUrl &url);
    static QString wordTextFromXML(QByteArrayView xml);
    // OpenDocument text: headings and paragraphs of office:text, without
    // tracked changes or the authors and dates of comments.
    static Reading openDocumentTextFromURL(const QUrl &url);
    static std::optional<QString> flatOpenDocumentTextFromURL(const QUrl &url);
    static QString openDocumentTextFromXML(QByteArrayView xml);
    // EPUB chapters in file order, read one at a time; a book whose parts
    // inflate past maxInflatedDocumentBytes is refused with a reason.
    static Reading epubReadingFromURL(const QUrl &url);
    static constexpr qsizetype maxInflatedDocumentBytes = qsizetype(256) << 20;

    // Document readers, each giving none when it cannot read the file.
    static std::optional<QString> pdfTextFromURL(const QUrl &url);
    static std::optional<QString> pagesTextFromURL(const QUrl &url, bool isDirectory);
    // RTF (and RTFD packages) with our own reader, legacy .doc through
    // antiword when it is installed; everything else is declined.
    static std::optional<QString> attributedTextFromURL(const QUrl &url, const QString &suggestedExtension,
                                                        QString *kind);
    static std::optional<QString> officeXMLTextFromURL(const QUrl &url, const QString &entry,
                                                       const QString &paragraphTag,
                                                       const std::optional<QString> &textTag);
    static std::optional<QString> plainTextFromOfficeXML(const QString &xml, const QString &paragraphTag,
                                                         const std::optional<QString> &textTag);
    static QString concatTaggedText(QStringView fragment, QStringView tag);
    static std::optional<QString> epubTextFromURL(const QUrl &url);
    static std::optional<QString> htmlTextFromURL(const QUrl &url);
    static std::optional<QString> textFromWebArchiveURL(const QUrl &url);
    static QString stripXMLTags(QStringView text);
    static QString unescapeXML(QStringView text);
    // The length of the XML character reference ("&amp;", "&#10;", ...) that
    // text starts with, its replacement in *replacement; 0 when there is none.
    static qsizetype xmlReferenceLength(QStringView text, QStringView *replacement);

    // ZIP containers, walked by their local headers (see ZPZipReader).
    using ZipVisitor = std::function<bool(const QString &name, const std::optional<QByteArray> &data)>;
    static void enumerateZipAtURL(const QUrl &url, const ZipVisitor &visitor);
    static std::optional<QByteArray> zipEntryDataFromURL(const QUrl &url, const QStringList &names);
    static QList<QByteArray> zipEntriesFromURL(const QUrl &url, const std::function<bool(const QString &)> &matching);
    static std::optional<QByteArray> inflate(QByteArrayView compressed, quint32 expected);
};
