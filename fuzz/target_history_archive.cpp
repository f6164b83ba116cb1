#include "store/ZPHistoryArchive.h"

#include <cstddef>
#include <cstdint>

// The history file is read from disk at start-up: any bytes must decode to a
// list of entries or to nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QList<ZPHistoryItem>> items = ZPHistoryArchive::decode(bytes))
        ZPHistoryArchive::encode(*items);
    return 0;
}
