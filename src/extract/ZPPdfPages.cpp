/*
 * Reads a PDF page by page through function pointers looked up in a separately loaded module, so
 * this code does not link to the module. The constructor turns a path into an opaque handle or
 * into a status saying why there is none. The page methods pass that handle back to the module,
 * and the destructor closes it. The pointer table is shared by all instances and filled once. A
 * non-null handle implies a complete table, so the page methods test only the handle.
 */
#include "extract/ZPPdfPages.h"

#include "core/ZPModuleLocation.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace {

using OpenPages = void *(*)(const QString *, int *);
using ClosePages = void (*)(void *);
using PageCount = int (*)(void *);
using PageSize = bool (*)(void *, int, QSizeF *);
using PageText = bool (*)(void *, int, QString *);
using RenderPage = bool (*)(void *, int, const QSize *, QImage *);

struct PageReader {
    OpenPages open = nullptr;
    ClosePages close = nullptr;
    PageCount count = nullptr;
    PageSize size = nullptr;
    PageText text = nullptr;
    RenderPage render = nullptr;

    // A module that lacks even one entry point counts as unusable, which spares callers from
    // checking single pointers.
    bool isComplete() const { return open && close && count && size && text && render; }
};

constexpr int kModuleLocked = 2;

const PageReader &reader()
{
    // The search runs on the first call only, and its result is kept even when nothing was found,
    // so a module installed later is noticed only after a restart.
    static const PageReader opened = [] {
        for (const QString &candidate : ZPModuleLocation::candidatesFor(QStringLiteral("libzephyne_pdfreader.so"))) {
            if (!QFileInfo::exists(candidate))
                continue;
            // Destroying a QLibrary does not unload the module, so the resolved pointers stay
            // valid after this local goes out of scope.
            QLibrary module(candidate);
            const auto resolve = [&module](const char *name) { return module.resolve(name); };
            PageReader found{reinterpret_cast<OpenPages>(resolve("zephynePdfOpenPages")),
                             reinterpret_cast<ClosePages>(resolve("zephynePdfClosePages")),
                             reinterpret_cast<PageCount>(resolve("zephynePdfPageCount")),
                             reinterpret_cast<PageSize>(resolve("zephynePdfPageSize")),
                             reinterpret_cast<PageText>(resolve("zephynePdfPageText")),
                             reinterpret_cast<RenderPage>(resolve("zephynePdfRenderPage"))};
            if (found.isComplete())
                return found;
        }
        return PageReader{};
    }();
    return opened;
}

} // namespace

ZPPdfPages::ZPPdfPages(const QString &path)
{
    // Returning here leaves m_status at its initial ReaderMissing.
    if (!reader().isComplete())
        return;
    int moduleStatus = 0;
    m_handle = reader().open(&path, &moduleStatus);
    if (m_handle)
        m_status = Status::Opened;
    else if (moduleStatus == kModuleLocked)
        m_status = Status::Locked;
    else
        m_status = statusOfUnopened(path);
}

ZPPdfPages::~ZPPdfPages()
{
    if (m_handle)
        reader().close(m_handle);
}

// A file that does not begin like a PDF is not one; one that does but could
// not be opened is damaged.
ZPPdfPages::Status ZPPdfPages::statusOfUnopened(const QString &path)
{
    QFile file(path);
    // A file that cannot be read at all, a missing one included, is reported as damaged too.
    if (!file.open(QIODevice::ReadOnly))
        return Status::Damaged;
    // The marker may stand anywhere in the first 1024 bytes, so a PDF with some leading bytes is
    // still recognised.
    return file.read(1024).contains("%PDF-") ? Status::Damaged : Status::NotPdf;
}

int ZPPdfPages::pageCount() const
{
    return m_handle ? reader().count(m_handle) : 0;
}

QSizeF ZPPdfPages::pageSize(int index) const
{
    QSizeF size;
    // On failure a fresh empty value is returned, not whatever the module may have written into
    // size.
    if (!m_handle || !reader().size(m_handle, index, &size))
        return QSizeF();
    return size;
}

QString ZPPdfPages::pageText(int index) const
{
    QString text;
    if (!m_handle || !reader().text(m_handle, index, &text))
        return QString();
    return text;
}

QImage ZPPdfPages::renderPage(int index, const QSize &pixels) const
{
    QImage image;
    if (!m_handle || !reader().render(m_handle, index, &pixels, &image))
        return QImage();
    return image;
}

QString ZPPdfPages::failureMessage(Status status, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    switch (status) {
    case Status::Opened: return QString();
    case Status::NotPdf: return QStringLiteral("“%1” could not be opened: it is not a PDF document.").arg(name);
    case Status::Damaged: return QStringLiteral("“%1” could not be opened: the PDF document is damaged or unreadable.").arg(name);
    case Status::Locked: return QStringLiteral("“%1” could not be opened: it is protected by a password.").arg(name);
    case Status::ReaderMissing:
        return QStringLiteral("“%1” could not be opened: the PDF reader module is not installed.").arg(name);
    }
    return QString();
}
