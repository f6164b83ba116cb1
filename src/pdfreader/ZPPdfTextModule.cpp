// The PDF text reader, a module of its own on poppler's C++ interface: it
// needs neither Qt Gui nor poppler's Qt binding, so reading a PDF's text
// loads a handful of shared objects instead of dozens (ZPPdfLibrary opens it
// the first time a PDF's text is read). Page pictures stay with the page
// reader module.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <limits>
#include <memory>
#include <mutex>

namespace {

// poppler prints its diagnostics ("Incorrect password", hundreds of lines for
// one damaged file) on standard error; a document that cannot be read is
// reported by the caller in one sentence instead.
void dropPopplerDiagnostic(const std::string &, void *)
{
}

void quietenPopplerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(dropPopplerDiagnostic, nullptr); });
}

// The text of the whole page in reading order. An empty rectangle asks for
// the whole page in the page's own, rotated and cropped, space.
QString wholePageText(const poppler::page &page)
{
    const std::vector<char> utf8 = page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Every page's text in order, empty pages included; false for a document
// that cannot be opened or is locked.
bool pageTextsOf(poppler::document *document, QStringList *pageTexts)
{
    if (!document || document->is_locked())
        return false;
    const int pageCount = document->pages();
    for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        const std::unique_ptr<poppler::page> page(document->create_page(pageIndex));
        pageTexts->append(page ? wholePageText(*page) : QString());
    }
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT bool zephynePdfPageTextsOfFile(const QString *path, QStringList *pageTexts)
{
    quietenPopplerOnce();
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(QFile::encodeName(*path).toStdString()));
    return pageTextsOf(document.get(), pageTexts);
}

extern "C" Q_DECL_EXPORT bool zephynePdfPageTextsOfData(const QByteArray *data, QStringList *pageTexts)
{
    if (data->size() > std::numeric_limits<int>::max())
        return false;
    quietenPopplerOnce();
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(data->constData(), int(data->size())));
    return pageTextsOf(document.get(), pageTexts);
}
