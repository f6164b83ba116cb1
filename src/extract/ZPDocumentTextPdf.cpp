#include "extract/ZPDocumentText.h"

#include <QDir>
#include <QFileInfo>

#include <poppler-qt6.h>

#include <memory>

namespace {

const QStringList &pagesPreviewNames()
{
    static const QStringList names = {QStringLiteral("Preview.pdf"), QStringLiteral("preview.pdf"),
                                      QStringLiteral("QuickLook/Preview.pdf")};
    return names;
}

// The non-empty page texts of a document joined by "\n"; none when no page has text.
std::optional<QString> joinedPageTexts(Poppler::Document *document)
{
    if (!document || document->isLocked())
        return std::nullopt;
    QStringList pages;
    const int pageCount = document->numPages();
    for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        const std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
        if (!page)
            continue;
        const QString text = page->text(QRectF());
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
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(url.toLocalFile());
    return joinedPageTexts(document.get());
}

std::optional<QString> ZPDocumentText::pagesTextFromURL(const QUrl &url, bool isDirectory)
{
    if (isDirectory) {
        const QDir package(url.toLocalFile());
        for (const QString &name : pagesPreviewNames()) {
            const QString previewPath = package.filePath(name);
            if (!QFileInfo(previewPath).isFile())
                continue;
            const std::optional<QString> text = pdfTextFromURL(QUrl::fromLocalFile(previewPath));
            if (text && !text->isEmpty())
                return text;
        }
    } else if (const std::optional<QByteArray> preview = zipEntryDataFromURL(url, pagesPreviewNames())) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*preview);
        if (std::optional<QString> text = joinedPageTexts(document.get()))
            return text;
    }
    return attributedTextFromURL(url, QStringLiteral("pages"), nullptr);
}
