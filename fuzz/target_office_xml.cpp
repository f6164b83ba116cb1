/*
 * Runs one input through the string-based and the byte-based readers of office XML, with the tag
 * names of both word-processing formats.
 */
#include "extract/ZPDocumentText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString xml = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> word =
        ZPDocumentText::plainTextFromOfficeXML(xml, QStringLiteral("w:p"), QStringLiteral("w:t"));
    const std::optional<QString> open = ZPDocumentText::plainTextFromOfficeXML(xml, QStringLiteral("text:p"), std::nullopt);
    const QString tagged = ZPDocumentText::concatTaggedText(xml, u"w:t");
    const QString unescaped = ZPDocumentText::unescapeXML(xml);
    // The streamed readers get the untouched bytes, so they also meet malformed UTF-8, which
    // fromUtf8 has already replaced in the string used above.
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString streamedWord = ZPDocumentText::wordTextFromXML(bytes);
    const QString streamedOpen = ZPDocumentText::openDocumentTextFromXML(bytes);
    return (word ? word->size() : 0) + (open ? open->size() : 0) + tagged.size() + unescaped.size()
               + streamedWord.size() + streamedOpen.size()
           < 0;
}
