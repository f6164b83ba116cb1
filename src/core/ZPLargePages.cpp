#include "core/ZPLargePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void ZPLargePages::adviseForBuffer(const void *start, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (!start || bytes < kMinimumBytes)
        return;
    static const auto pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
    // Only whole pages inside the buffer may be advised.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(pageSize - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}
