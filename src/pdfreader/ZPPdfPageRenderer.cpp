// The PDF page reader, built as a module of its own and opened the first time
// two PDFs are compared page by page (ZPPdfPages): poppler-qt6 and the
// libraries it depends on are dozens of shared objects that most runs never
// need. A document stays open while its pages are measured, read and drawn.
// One handle serves one thread at a time; callers that work on several
// threads open one handle each.
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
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

enum OpenStatus { kOpened = 0, kUnreadable = 1, kLocked = 2 };

Poppler::Document *documentOf(void *handle)
{
    return static_cast<Poppler::Document *>(handle);
}

std::unique_ptr<Poppler::Page> pageOf(void *handle, int index)
{
    Poppler::Document *document = documentOf(handle);
    if (!document || index < 0 || index >= document->numPages())
        return nullptr;
    return document->page(index);
}

} // namespace

extern "C" Q_DECL_EXPORT void *zephynePdfOpenPages(const QString *path, int *status)
{
    quietenPopplerOnce();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(*path);
    if (!document) {
        *status = kUnreadable;
        return nullptr;
    }
    if (document->isLocked()) {
        *status = kLocked;
        return nullptr;
    }
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    *status = kOpened;
    return document.release();
}

extern "C" Q_DECL_EXPORT void zephynePdfClosePages(void *handle)
{
    delete documentOf(handle);
}

extern "C" Q_DECL_EXPORT int zephynePdfPageCount(void *handle)
{
    return documentOf(handle) ? documentOf(handle)->numPages() : 0;
}

// The page's size in points as it is shown, its rotation applied.
extern "C" Q_DECL_EXPORT bool zephynePdfPageSize(void *handle, int index, QSizeF *size)
{
    const std::unique_ptr<Poppler::Page> page = pageOf(handle, index);
    if (!page)
        return false;
    *size = page->pageSizeF();
    return true;
}

extern "C" Q_DECL_EXPORT bool zephynePdfPageText(void *handle, int index, QString *text)
{
    const std::unique_ptr<Poppler::Page> page = pageOf(handle, index);
    if (!page)
        return false;
    // The page's own rectangle: an empty one would be clipped in the
    // unrotated space, losing most text of rotated pages and of pages whose
    // crop box does not start at 0,0.
    *text = page->text(QRectF(QPointF(0, 0), page->pageSizeF()));
    return true;
}

// Draws the whole page into an image of exactly pixels (width and height
// scaled independently, so a caller keeps the page's proportions itself).
extern "C" Q_DECL_EXPORT bool zephynePdfRenderPage(void *handle, int index, const QSize *pixels, QImage *image)
{
    const std::unique_ptr<Poppler::Page> page = pageOf(handle, index);
    if (!page || pixels->isEmpty())
        return false;
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0)
        return false;
    const double xDpi = 72.0 * pixels->width() / points.width();
    const double yDpi = 72.0 * pixels->height() / points.height();
    QImage drawn = page->renderToImage(xDpi, yDpi, 0, 0, pixels->width(), pixels->height());
    if (drawn.isNull())
        return false;
    *image = std::move(drawn);
    return true;
}
