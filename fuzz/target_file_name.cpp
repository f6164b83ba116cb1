// File names are any bytes but "/" and NUL. Decoding must never lose a byte:
// encoding the decoded name gives back exactly the input.
#include "foldercompare/ZPFileName.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.contains('\0') || bytes.contains('/'))
        return 0;
    if (ZPFileName::encode(ZPFileName::decode(bytes)) != bytes)
        std::abort();
    return 0;
}
