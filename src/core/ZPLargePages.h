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

    static void adviseForBuffer(const void *start, size_t bytes);

    template <typename Container>
    static void adviseForCapacity(const Container &container)
    {
        adviseForBuffer(std::data(container), size_t(container.capacity()) * sizeof(*std::data(container)));
    }
};
