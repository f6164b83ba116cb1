/*
 * Decodes the input as UTF-8, invalid bytes becoming replacement characters, and parses it as the
 * listing printed by an archive tool.
 */
#include "extract/ZPArchiveEngine.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ZPArchiveListing listing = ZPArchiveEngine::listingFromToolOutput(output);
    return listing.success && listing.entries.isEmpty();
}
