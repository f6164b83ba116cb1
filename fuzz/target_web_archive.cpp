/*
 * Runs the raw input through the web archive reader and ignores the text found.
 */
#include "extract/ZPHtmlText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> text = ZPHtmlText::textFromWebArchiveData(QByteArrayView(data, qsizetype(size)));
    return text && text->size() < 0;
}
