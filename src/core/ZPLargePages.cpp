/*
 * Advises the kernel to back big buffers with huge pages, and sets up malloc so that one block,
 * allocated and freed early, serves later allocations.
 */
#include "core/ZPLargePages.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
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
    // Rounds down while the start rounds up: with 4096-byte pages, a start of 0x1010 becomes
    // 0x2000.
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(pageSize - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

void ZPLargePages::reserveHeap()
{
    constexpr int kThresholdBytes = int(kHeapReserveBytes * 2);
    ::mallopt(M_ARENA_MAX, 1);
    ::mallopt(M_MMAP_THRESHOLD, kThresholdBytes);
    ::mallopt(M_TRIM_THRESHOLD, kThresholdBytes);
    ::mallopt(M_TOP_PAD, int(kHeapReserveBytes));
    // Must follow the mallopt calls to be governed by them; a null result passes harmlessly
    // through both calls below.
    void *reserve = std::malloc(kHeapReserveBytes);
    adviseForBuffer(reserve, kHeapReserveBytes);
    std::free(reserve);
}
