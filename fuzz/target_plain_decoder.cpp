/*
 * Decodes the raw input twice, with the flag argument off and then on, and normalizes the first
 * result, or an empty string when that decoding gave none.
 */
#include "extract/ZPDocumentText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    QString kind;
    const std::optional<QString> text = ZPDocumentText::decodedPlainBytes(bytes, false, &kind);
    const std::optional<QString> document = ZPDocumentText::decodedPlainBytes(bytes, true, nullptr);
    const QString normalized = ZPDocumentText::normalizedPlainText(text.value_or(QString()));
    return (document ? document->size() : 0) + normalized.size() + kind.size() < 0;
}
