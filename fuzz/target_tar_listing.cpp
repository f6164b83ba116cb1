#include "extract/ZPArchiveEngine.h"

#include <cstdint>

// The TAR reader, and the octal number reader on every field-sized window.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    quint64 numbers = 0;
    for (qsizetype offset = 0; offset < bytes.size(); offset += 12)
        numbers += ZPArchiveEngine::octalFrom(bytes.sliced(offset), 12);
    ZPArchiveEngine::looksLikeTar(bytes);
    const ZPArchiveListing listing = ZPArchiveEngine::tarListingFromData(bytes);
    return listing.success && listing.entries.isEmpty() && numbers == 1;
}
