// The PDF reader, built as a module of its own and opened the first time a
// PDF is read (ZPPdfLibrary): poppler and the libraries it depends on are
// dozens of shared objects that most runs of the program never need.
#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <poppler-qt6.h>

#include <memory>

namespace {

// Every page's text in order, empty pages included; false for a document
// that cannot be opened or is locked.
bool pageTextsOf(Poppler::Document *document, QStringList *pageTexts)
{
    if (!document || document->isLocked())
        return false;
    const int pageCount = document->numPages();
    for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        const std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
        pageTexts->append(page ? page->text(QRectF()) : QString());
    }
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT bool zephynePdfPageTextsOfFile(const QString *path, QStringList *pageTexts)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(*path);
    return pageTextsOf(document.get(), pageTexts);
}

extern "C" Q_DECL_EXPORT bool zephynePdfPageTextsOfData(const QByteArray *data, QStringList *pageTexts)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*data);
    return pageTextsOf(document.get(), pageTexts);
}
