#pragma once

// How lines and tokens are keyed for comparison: white space removed, letter
// case folded. A comparison takes one value for its whole run.
struct ZPLineOptions {
    bool ignoreWhitespace = false;
    bool ignoreCase = false;

    bool operator==(const ZPLineOptions &) const = default;
};
