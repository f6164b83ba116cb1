/*
 * Reads text from PDF files and from Pages documents, whose own format is not parsed: the PDF
 * preview stored with them is read instead. A Pages document may be a directory or a ZIP file, and
 * each has its own way to the preview. When no preview gives text, the file is handed to
 * attributedTextFromURL.
 */
#include "extract/ZPDocumentText.h"

#include "extract/ZPPdfLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList &pagesPreviewNames()
{
    static const QStringList names = {QStringLiteral("Preview.pdf"), QStringLiteral("preview.pdf"),
                                      QStringLiteral("QuickLook/Preview.pdf")};
    return names;
}

// The non-empty page texts of a document joined by "\n"; none when no page has text.
std::optional<QString> joinedPageTexts(const std::optional<QStringList> &pageTexts)
{
    if (!pageTexts)
        return std::nullopt;
    QStringList pages;
    for (const QString &text : *pageTexts) {
        if (!text.isEmpty())
            pages.append(text);
    }
    if (pages.isEmpty())
        return std::nullopt;
    return pages.join(u'\n');
}

} // namespace

std::optional<QString> ZPDocumentText::pdfTextFromURL(const QUrl &url)
{
    return joinedPageTexts(ZPPdfLibrary::pageTextsOfFile(url.toLocalFile()));
}

std::optional<QString> ZPDocumentText::pagesTextFromURL(const QUrl &url, bool isDirectory)
{
    if (isDirectory) {
        const QDir package(url.toLocalFile());
        // Names are tried in list order, and a preview without text does not end the search.
        for (const QString &name : pagesPreviewNames()) {
            const QString previewPath = package.filePath(name);
            if (!QFileInfo(previewPath).isFile())
                continue;
            const std::optional<QString> text = pdfTextFromURL(QUrl::fromLocalFile(previewPath));
            if (text && !text->isEmpty())
                return text;
        }
    } else if (const std::optional<QByteArray> preview = zipEntryDataFromURL(url, pagesPreviewNames())) {
        // No test for empty text is needed, as joinedPageTexts returns nullopt when no page has
        // any. Unlike the loop above, the entry used is the first match in the archive's order.
        if (std::optional<QString> text = joinedPageTexts(ZPPdfLibrary::pageTextsOfData(*preview)))
            return text;
    }
    return attributedTextFromURL(url, QStringLiteral("pages"), nullptr);
}
