#include "extract/ZPDocumentText.h"

#include "extract/ZPArchiveEngine.h"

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

std::optional<QString> documentText(const QUrl &url, const QString &extension, bool isDirectory, QString *kind)
{
    if (extension == QLatin1String("pdf") || ZPDocumentText::isUTI(url, u"com.adobe.pdf")) {
        if (auto text = accepted(ZPDocumentText::pdfTextFromURL(url), QStringLiteral("PDF"), kind))
            return text;
    }
    if (extension == QLatin1String("pages") || ZPDocumentText::isUTI(url, u"com.apple.iwork.pages.pages")) {
        if (auto text = accepted(ZPDocumentText::pagesTextFromURL(url, isDirectory), QStringLiteral("Pages"), kind))
            return text;
    }
    if (ZPDocumentText::isHTMLURL(url) || extension == QLatin1String("webarchive")) {
        const bool isWebArchive = extension == QLatin1String("webarchive");
        report(kind, isWebArchive ? QStringLiteral("Web Archive") : QStringLiteral("HTML"));
        return ZPDocumentText::normalizedPlainText(ZPDocumentText::htmlTextFromURL(url).value_or(QString()));
    }
    QString readerKind;
    if (auto text = nonEmpty(ZPDocumentText::attributedTextFromURL(url, extension, &readerKind))) {
        report(kind, readerKind.isEmpty() ? extension.toUpper() : readerKind);
        return ZPDocumentText::normalizedPlainText(*text);
    }
    if (isOneOf(extension, {"docx", "dotx", "docm"})) {
        const auto text = ZPDocumentText::officeXMLTextFromURL(url, QStringLiteral("word/document.xml"),
                                                              QStringLiteral("w:p"), QStringLiteral("w:t"));
        if (auto read = accepted(text, QStringLiteral("DOCX"), kind))
            return read;
    }
    if (isOneOf(extension, {"odt", "ott", "fodt"})) {
        const auto text = ZPDocumentText::officeXMLTextFromURL(url, QStringLiteral("content.xml"),
                                                              QStringLiteral("text:p"), std::nullopt);
        if (auto read = accepted(text, QStringLiteral("ODT"), kind))
            return read;
    }
    if (extension == QLatin1String("epub")) {
        if (auto text = accepted(ZPDocumentText::epubTextFromURL(url), QStringLiteral("EPUB"), kind))
            return text;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ZPDocumentText::plainTextFromURL(const QUrl &url, QString *kind)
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
    if (std::optional<QString> text = documentText(url, extension, info.isDir(), kind))
        return text;
    QString encoding;
    const std::optional<QString> text = decodedPlainFileAtURL(url, &encoding);
    if (!text)
        return std::nullopt;
    report(kind, encoding.isEmpty() ? QStringLiteral("UTF-8") : encoding);
    return normalizedPlainText(*text);
}
