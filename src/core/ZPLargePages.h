#pragma once

#include <cstddef>
#include <iterator>

// Large buffers that are filled once from start to end (a decoded file, the
// rows of a long comparison) are faulted in page by page as they are first
// written. On a machine where a page fault is expensive that costs more than
// the work itself; asking the kernel for 2 MiB pages turns thousands of
// faults into a few. A hint only: nothing changes where it is not honoured.
class ZPLargePages
{
public:
    // Buffers smaller than this gain nothing from large pages.
    static constexpr size_t kMinimumBytes = size_t(4) << 20;

    // Large but not excessive: what a comparison of two 100,000-entry trees
    // or two million-line files allocates in many small pieces.
    static constexpr size_t kHeapReserveBytes = size_t(128) << 20;

    static void adviseForBuffer(const void *start, size_t bytes);

    // Grows the process's heap once by kHeapReserveBytes, advised for large
    // pages, and keeps it: one arena, large blocks from the heap rather than
    // separate mappings, nothing trimmed when freed. Nothing is touched, so
    // nothing becomes resident until used. For a short-lived program that
    // makes many small allocations (zephyne-cli), not for a library.
    static void reserveHeap();

    template <typename Container>
    static void adviseForCapacity(const Container &container)
    {
        adviseForBuffer(std::data(container), size_t(container.capacity()) * sizeof(*std::data(container)));
    }
};
