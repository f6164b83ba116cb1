#include "extract/ZPZipReader.h"

#include <cstdint>

// The first four bytes are the expected size a header would announce.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const QByteArrayView bytes(data, qsizetype(size));
    const quint32 expected = ZPZipReader::u32(bytes, 0);
    const std::optional<QByteArray> inflated = ZPZipReader::inflate(bytes.sliced(4), expected);
    return inflated && inflated->size() < 0;
}
