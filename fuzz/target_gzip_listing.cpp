/*
 * Feeds raw bytes to the gzip listing reader under a fixed name, so only the contents vary.
 */
#include "extract/ZPArchiveEngine.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZPArchiveListing listing =
        ZPArchiveEngine::gzipSingleListingFromData(QByteArrayView(data, qsizetype(size)), QStringLiteral("seed.txt.gz"));
    return listing.success && listing.entries.isEmpty();
}
