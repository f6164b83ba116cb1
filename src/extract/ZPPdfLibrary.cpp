#include "extract/ZPPdfLibrary.h"

#include "core/ZPModuleLocation.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

using PageTextsOfFile = bool (*)(const QString *, QStringList *);
using PageTextsOfData = bool (*)(const QByteArray *, QStringList *);

struct PdfReader {
    PageTextsOfFile ofFile = nullptr;
    PageTextsOfData ofData = nullptr;
};

// The text reader module, on poppler's C++ interface (ZPPdfTextModule).
const QString kTextModule = QStringLiteral("libzephyne_pdftext.so");

// poppler binds thousands of symbols when it is opened. Looked up among the
// module's own libraries first, rather than after every library the program
// has loaded, they take a third fewer instructions to bind: a sixth of a
// short document's whole run. AddressSanitizer cannot keep its allocator in
// a module opened that way, so sanitizer builds bind as usual.
QLibrary::LoadHints moduleLoadHints()
{
#if defined(__SANITIZE_ADDRESS__)
    return {};
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return {};
#else
    return QLibrary::DeepBindHint;
#endif
#else
    return QLibrary::DeepBindHint;
#endif
}

const PdfReader &reader()
{
    static const PdfReader opened = [] {
        for (const QString &candidate : ZPModuleLocation::candidatesFor(kTextModule)) {
            if (!QFileInfo::exists(candidate))
                continue;
            QLibrary module(candidate);
            module.setLoadHints(moduleLoadHints());
            PdfReader found{reinterpret_cast<PageTextsOfFile>(module.resolve("zephynePdfPageTextsOfFile")),
                            reinterpret_cast<PageTextsOfData>(module.resolve("zephynePdfPageTextsOfData"))};
            if (found.ofFile && found.ofData)
                return found;
        }
        return PdfReader{};
    }();
    return opened;
}

} // namespace

std::optional<QStringList> ZPPdfLibrary::pageTextsOfFile(const QString &path)
{
    QStringList pages;
    if (!reader().ofFile || !reader().ofFile(&path, &pages))
        return std::nullopt;
    return pages;
}

std::optional<QStringList> ZPPdfLibrary::pageTextsOfData(const QByteArray &data)
{
    QStringList pages;
    if (!reader().ofData || !reader().ofData(&data, &pages))
        return std::nullopt;
    return pages;
}
