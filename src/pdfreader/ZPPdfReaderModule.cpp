// The PDF reader, built as a module of its own and opened the first time a
// PDF is read (ZPPdfLibrary): poppler and the libraries it depends on are
// dozens of shared objects that most runs of the program never need.
#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <poppler-qt6.h>

#include <memory>
#include <mutex>

namespace {

// poppler prints its diagnostics ("Incorrect password", hundreds of lines for
// one damaged file) on standard error; a document that cannot be read is
// reported by the caller in one sentence instead.
void dropPopplerDiagnostic(const QString &, const QVariant &)
{
}

void quietenPopplerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(dropPopplerDiagnostic, QVariant()); });
}

// The text of the whole page. An empty rectangle would be clipped in the
// unrotated space, losing most text of rotated pages and of pages whose crop
// box does not start at 0,0; the page's own rectangle keeps all of it.
QString wholePageText(const Poppler::Page &page)
{
    return page.text(QRectF(QPointF(0, 0), page.pageSizeF()));
}

// Every page's text in order, empty pages included; false for a document
// that cannot be opened or is locked.
bool pageTextsOf(Poppler::Document *document, QStringList *pageTexts)
{
    if (!document || document->isLocked())
        return false;
    const int pageCount = document->numPages();
    for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        const std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
        pageTexts->append(page ? wholePageText(*page) : QString());
    }
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT bool zephynePdfPageTextsOfFile(const QString *path, QStringList *pageTexts)
{
    quietenPopplerOnce();
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(*path);
    return pageTextsOf(document.get(), pageTexts);
}

extern "C" Q_DECL_EXPORT bool zephynePdfPageTextsOfData(const QByteArray *data, QStringList *pageTexts)
{
    quietenPopplerOnce();
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*data);
    return pageTextsOf(document.get(), pageTexts);
}
