#pragma once

#include <cstdint>

#include <vector>

// Alignment of two sequences of interned line ids. Both maps have one entry
// per left item: the index of the matched right item, or -1.
class ZPIdAlignment
{
public:
    // Above this many cells (left items times right items) the exact
    // alignment gives way to a shortest edit script found in memory linear in
    // the input.
    static constexpr std::int64_t kMaxExactCells = 64'000'000;

    // The alignment comparisons use: none when either side is empty, the
    // exact map up to maxExactCells cells, the middle-snake script past them.
    static std::vector<std::int64_t> lineMap(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b,
                                             std::uint32_t idCount, std::int64_t maxExactCells = kMaxExactCells);

    // The longest-common-subsequence alignment that a byte-per-cell dynamic
    // programme with ties going "up" and a walk back from the last cell gives,
    // computed with a bit-parallel programme over 64-bit words: one bit per
    // cell instead of a byte, and 64 cells per machine operation.
    static std::vector<std::int64_t> exactMap(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b, std::uint32_t idCount);

    // Single pass: each left item takes the first right item with its id at
    // or after the cursor, which then moves past it.
    static std::vector<std::int64_t> greedyMap(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b, std::uint32_t idCount);
};
