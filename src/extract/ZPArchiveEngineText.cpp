/*
 * Tells plain text from other files: the document, media and archive tests come first, and only a
 * URL none of them claims has its content decoded.
 */
#include "extract/ZPArchiveEngine.h"

#include "extract/ZPDocumentText.h"

bool ZPArchiveEngine::isPlainTextURL(const QUrl &url)
{
    if (url.isEmpty() || isArchiveURL(url) || ZPDocumentText::isMediaURL(url))
        return false;
    if (ZPDocumentText::isDocumentURL(url))
        return true;
    return ZPDocumentText::plainTextFromURL(url, nullptr).has_value();
}

bool ZPArchiveEngine::isOtherFileURL(const QUrl &url)
{
    if (url.isEmpty())
        return true;
    if (ZPDocumentText::isDocumentURL(url) || ZPDocumentText::isMediaURL(url) || isArchiveURL(url))
        return false;
    return !isPlainTextURL(url);
}
