/*
 * Lists the input as a ZIP archive held in memory, without writing a file first.
 */
#include "extract/ZPArchiveEngine.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZPArchiveListing listing = ZPArchiveEngine::zipListingFromData(QByteArrayView(data, qsizetype(size)));
    return listing.success && listing.entries.isEmpty();
}
