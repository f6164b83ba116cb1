#include "duplicates/ZPDuplicateEngine.h"

#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"

#include <QUrl>

const QSet<QString> &ZPDuplicateEngine::textDocumentExts()
{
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
    const QUrl url = QUrl::fromLocalFile(path);
    if (ZPDocumentText::isImageURL(url))
        return kCategoryImages;
    if (ZPDocumentText::isVideoURL(url))
        return kCategoryVideos;
    if (ZPDocumentText::isAudioURL(url))
        return kCategoryAudios;
    if (ZPDocumentText::isDocumentURL(url) || textDocumentExts().contains(ZPDocumentText::lowercasedExtension(url)))
        return kCategoryDocuments;
    if (ZPArchiveEngine::isArchiveURL(url))
        return kCategoryArchives;
    return kCategoryOthers;
}
