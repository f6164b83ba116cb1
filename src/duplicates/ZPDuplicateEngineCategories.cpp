/*
 * Sorts a path into one of six categories and gives each category its English title. The tests run
 * in a fixed order and the first match wins, so a path that two tests accept gets the earlier
 * category. An empty path, or one that no test accepts, falls to Others, and so does a category
 * number without a title of its own.
 */
#include "duplicates/ZPDuplicateEngine.h"

#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"
#include "extract/ZPTypeIdentifier.h"

#include <QUrl>

const QSet<QString> &ZPDuplicateEngine::textDocumentExts()
{
    // Built on the first call and shared afterwards; C++ guarantees that a function-local static
    // is initialised once even when threads race to it.
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const char *name : {"txt", "text", "md", "markdown", "csv", "tsv", "json", "xml", "yaml", "yml",
                                 "plist", "log", "rtf", "tex", "html", "htm"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return extensions;
}

qint64 ZPDuplicateEngine::categoryForPath(const QString &path)
{
    if (path.isEmpty())
        return kCategoryOthers;
    const ZPTypeIdentifier::LookupScope oneLookupForAllTests;
    const QUrl url = QUrl::fromLocalFile(path);
    if (ZPDocumentText::isImageURL(url))
        return kCategoryImages;
    if (ZPDocumentText::isVideoURL(url))
        return kCategoryVideos;
    if (ZPDocumentText::isAudioURL(url))
        return kCategoryAudios;
    // The set holds lower-case names without a dot, hence the lower-cased extension. It matters
    // only for paths that isDocumentURL turns down.
    if (ZPDocumentText::isDocumentURL(url) || textDocumentExts().contains(ZPDocumentText::lowercasedExtension(url)))
        return kCategoryDocuments;
    if (ZPArchiveEngine::isArchiveURL(url))
        return kCategoryArchives;
    return kCategoryOthers;
}

QString ZPDuplicateEngine::categoryTitle(qint64 category)
{
    switch (category) {
    case kCategoryImages: return QStringLiteral("Images");
    case kCategoryVideos: return QStringLiteral("Videos");
    case kCategoryAudios: return QStringLiteral("Audios");
    case kCategoryDocuments: return QStringLiteral("Documents");
    case kCategoryArchives: return QStringLiteral("Archives");
    default: return QStringLiteral("Others");
    }
}
