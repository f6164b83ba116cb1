/*
 * Runs the raw input through the RTF reader and ignores the text found.
 */
#include "extract/ZPRtfReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> text = ZPRtfReader::plainText(QByteArrayView(data, qsizetype(size)));
    return text && text->size() < 0;
}
