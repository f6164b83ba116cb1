#pragma once

#include <cstdint>
#include <vector>

class ZPPlainTextFile;

// One small integer per line of two files, equal where the lines' bytes are
// equal, numbered as the comparison engine numbers its keys: right lines in
// order of first appearance, and one id shared by every left line that
// occurs nowhere on the right.
struct ZPPlainLineIds {
    std::vector<std::uint32_t> left;
    std::vector<std::uint32_t> right;
    std::uint32_t idCount = 0;

    static ZPPlainLineIds of(const ZPPlainTextFile &left, const ZPPlainTextFile &right);
};
