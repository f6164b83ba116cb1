#pragma once

#include <cstdint>

#include <vector>

// A shortest edit script between two sequences of interned line ids in memory
// linear in their length: the greedy O(ND) search run from both ends at once,
// split at the middle snake where the two searches meet, each half solved the
// same way. A search that passes the cost cap without meeting splits at the
// furthest point either side has reached instead, so inputs that share almost
// nothing stay bounded in time at the price of a longer script.
class ZPMiddleSnakeAlignment
{
public:
    // One entry per left item: the index of the matched right item, or -1.
    static std::vector<std::int64_t> map(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b, std::uint32_t idCount);
};
