/*
 * Runs the HTML-to-text conversion and the entity decoder separately over the same input, decoded
 * as UTF-8.
 */
#include "extract/ZPHtmlText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = ZPHtmlText::plainTextFromHTML(html);
    const QString decoded = ZPHtmlText::unescapeHTMLEntities(html);
    return text.size() + decoded.size() < 0;
}
