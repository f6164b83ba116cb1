/*
 * Picks the reader for a file and returns its text with line breaks and spaces normalised. Media
 * and archives are turned away first, then the document readers are tried in a fixed order, and a
 * file none of them decides is decoded as plain text. An Outcome carries that choice: a decided
 * one ends the search even when it has no text, while an undecided one leads on to the plain
 * decoding. The name of what was read goes to kind, which may be null.
 */
#include "extract/ZPDocumentText.h"

#include "extract/ZPArchiveEngine.h"
#include "extract/ZPPdfLibrary.h"

#include <QFileInfo>

namespace {

void report(QString *kind, const QString &name)
{
    if (kind)
        *kind = name;
}

bool isOneOf(const QString &extension, std::initializer_list<const char *> extensions)
{
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const char *candidate) { return extension == QLatin1String(candidate); });
}

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// A reader's text, normalised, with its kind; none when the reader gave nothing.
std::optional<QString> accepted(const std::optional<QString> &text, const QString &kindName, QString *kind)
{
    if (!nonEmpty(text))
        return std::nullopt;
    report(kind, kindName);
    return ZPDocumentText::normalizedPlainText(*text);
}

// What a reader decided: whether the dispatch stops here, and then the text
// (none when the document could not be read, with the reason in problem).
struct Outcome {
    bool isDecided = false;
    std::optional<QString> text;
    QString problem;
};

// A decided outcome without text means the document could not be read, which differs from one
// whose text is empty.
Outcome decided(std::optional<QString> text, QString problem = QString())
{
    return {true, std::move(text), std::move(problem)};
}

bool isPdf(const QUrl &url, const QString &extension)
{
    if (extension == QLatin1String("pdf") || ZPDocumentText::isUTI(url, u"com.adobe.pdf"))
        return true;
    // The content is looked at only when the name does not settle it, so a PDF saved as notes.txt
    // is still found by its first five bytes.
    const std::optional<QByteArray> header = ZPArchiveEngine::headerFromURL(url, 5);
    return header && header->startsWith("%PDF-");
}

// A PDF is never decoded as plain text: without a text layer its text is
// empty, and one that cannot be opened has none.
Outcome pdfOutcome(const QUrl &url, QString *kind)
{
    // Reported before the file is opened, so the kind is known even when reading fails.
    report(kind, QStringLiteral("PDF"));
    const std::optional<QStringList> pages = ZPPdfLibrary::pageTextsOfFile(url.toLocalFile());
    if (!pages) {
        return decided(std::nullopt, QStringLiteral("The PDF could not be opened: it is damaged, locked with a "
                                                    "password, or the PDF reader is not installed."));
    }
    QStringList kept;
    for (const QString &page : *pages) {
        if (!page.isEmpty())
            kept.append(page);
    }
    // Pages without text leave no blank line: "One", "" and "Two" become "One\nTwo". If all are
    // empty, the text is empty but present.
    return decided(ZPDocumentText::normalizedPlainText(kept.join(u'\n')));
}

// A ZIP-based document: its text, an empty text when it holds none, or no text
// and the reason when the container cannot be read.
Outcome containerOutcome(const QString &kindName, const ZPDocumentText::Reading &reading, QString *kind)
{
    report(kind, kindName);
    // The problem is tested first, since missing text alone only means that the document holds no
    // paragraph.
    if (!reading.problem.isEmpty())
        return decided(std::nullopt, reading.problem);
    return decided(ZPDocumentText::normalizedPlainText(reading.text.value_or(QString())));
}

// The order matters. The PDF test comes first and also goes by content, so a PDF with another
// extension does not reach the later readers. Pages and flat OpenDocument files that give no text
// fall through to the next steps, while HTML and the ZIP-based kinds are decided whatever their
// readers return.
Outcome documentText(const QUrl &url, const QString &extension, bool isDirectory, QString *kind)
{
    if (!isDirectory && isPdf(url, extension))
        return pdfOutcome(url, kind);
    if (extension == QLatin1String("pages") || ZPDocumentText::isUTI(url, u"com.apple.iwork.pages.pages")) {
        if (auto text = accepted(ZPDocumentText::pagesTextFromURL(url, isDirectory), QStringLiteral("Pages"), kind))
            return decided(text);
    }
    if (ZPDocumentText::isHTMLURL(url) || extension == QLatin1String("webarchive")) {
        const bool isWebArchive = extension == QLatin1String("webarchive");
        report(kind, isWebArchive ? QStringLiteral("Web Archive") : QStringLiteral("HTML"));
        return decided(ZPDocumentText::normalizedPlainText(ZPDocumentText::htmlTextFromURL(url).value_or(QString())));
    }
    // Kept apart from kind, so that a reader that gives no text leaves the caller's value alone.
    // Without a name from the reader, the extension serves: "rtf" is reported as "RTF".
    QString readerKind;
    if (auto text = nonEmpty(ZPDocumentText::attributedTextFromURL(url, extension, &readerKind))) {
        report(kind, readerKind.isEmpty() ? extension.toUpper() : readerKind);
        return decided(ZPDocumentText::normalizedPlainText(*text));
    }
    if (isOneOf(extension, {"docx", "dotx", "docm"}))
        return containerOutcome(QStringLiteral("DOCX"), ZPDocumentText::wordTextFromURL(url), kind);
    if (extension == QLatin1String("fodt")) {
        if (auto text = accepted(ZPDocumentText::flatOpenDocumentTextFromURL(url), QStringLiteral("ODT"), kind))
            return decided(text);
    }
    if (isOneOf(extension, {"odt", "ott"}))
        return containerOutcome(QStringLiteral("ODT"), ZPDocumentText::openDocumentTextFromURL(url), kind);
    if (extension == QLatin1String("epub"))
        return containerOutcome(QStringLiteral("EPUB"), ZPDocumentText::epubReadingFromURL(url), kind);
    // Undecided, which sends the caller on to plain decoding.
    return {};
}

} // namespace

std::optional<QString> ZPDocumentText::plainTextFromURL(const QUrl &url, QString *kind)
{
    return plainTextFromURL(url, kind, nullptr);
}

std::optional<QString> ZPDocumentText::plainTextFromURL(const QUrl &url, QString *kind, QString *problem)
{
    if (url.isEmpty())
        return std::nullopt;
    if (isMediaURL(url)) {
        report(kind, mediaKindNameForURL(url));
        return std::nullopt;
    }
    if (ZPArchiveEngine::isArchiveURL(url)) {
        report(kind, QStringLiteral("Archive"));
        return std::nullopt;
    }
    const QFileInfo info(url.toLocalFile());
    const QString extension = info.suffix().toLower();
    Outcome outcome = documentText(url, extension, info.isDir(), kind);
    if (outcome.isDecided) {
        // Written only for a decided outcome; on the other paths the caller's string is not
        // touched.
        if (problem)
            *problem = outcome.problem;
        return outcome.text;
    }
    QString encoding;
    // The encoding is collected locally, so binary data returns without a kind being reported.
    const std::optional<QString> text = decodedPlainFileAtURL(url, &encoding);
    if (!text)
        return std::nullopt;
    // No encoding is named for an empty or unreadable file, which is then reported as UTF-8 with
    // an empty text.
    report(kind, encoding.isEmpty() ? QStringLiteral("UTF-8") : encoding);
    return normalizedPlainText(*text);
}
