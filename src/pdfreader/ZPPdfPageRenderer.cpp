// Page by page access for the File Compare section: a document stays open
// while its pages are measured, read and drawn. One handle serves one thread
// at a time; callers that work on several threads open one handle each.
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <poppler-qt6.h>

#include <memory>

namespace {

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
    *text = page->text(QRectF());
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
