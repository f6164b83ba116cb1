/*
 * Walks the input as a ZIP archive and adds up name and data sizes, counting an entry without data
 * as zero; the callback's constant true asks for the next entry.
 */
#include "extract/ZPZipReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qsizetype delivered = 0;
    ZPZipReader::enumerateData(QByteArrayView(data, qsizetype(size)),
                               [&](const QString &name, const std::optional<QByteArray> &entry) {
                                   delivered += name.size() + (entry ? entry->size() : 0);
                                   return true;
                               });
    return delivered < 0;
}
