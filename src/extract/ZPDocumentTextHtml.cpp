/*
 * Turns an HTML file or web archive into plain text by trying sources in turn: the archive reader
 * for a webarchive suffix, then the charset the bytes declare, then the general plain-file
 * decoding.
 */
#include "extract/ZPDocumentText.h"

#include "extract/ZPHtmlText.h"
#include "extract/ZPFileContent.h"

#include <QFileInfo>

std::optional<QString> ZPDocumentText::htmlTextFromURL(const QUrl &url)
{
    if (QFileInfo(url.toLocalFile()).suffix().toLower() == QLatin1String("webarchive")) {
        // An archive that yields no text is not given up: it goes on to be read as ordinary HTML
        // below.
        const std::optional<QString> text = textFromWebArchiveURL(url);
        if (text && !text->isEmpty())
            return text;
    }
    {
        const ZPFileContent file(url);
        if (std::optional<QString> declared = ZPHtmlText::decodedInDeclaredCharset(file.bytes()))
            return ZPHtmlText::plainTextFromHTML(*declared);
    }
    const std::optional<QString> html = decodedPlainFileAtURL(url, nullptr);
    if (!html || html->isEmpty())
        return std::nullopt;
    return ZPHtmlText::plainTextFromHTML(*html);
}

std::optional<QString> ZPDocumentText::textFromWebArchiveURL(const QUrl &url)
{
    const ZPFileContent file(url);
    if (!file.isOpen())
        return std::nullopt;
    return ZPHtmlText::textFromWebArchiveData(file.bytes());
}
