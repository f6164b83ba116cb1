#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <time.h>

// The pieces of a unified patch that GNU diff writes in a fixed form, so that
// the patch program and readers of such patches find what they expect.
class ZPPatchFormat
{
public:
    static constexpr std::int64_t kContextLines = 3;

    static constexpr char kRed[] = "\x1b[31m";
    static constexpr char kGreen[] = "\x1b[32m";
    static constexpr char kCyan[] = "\x1b[36m";
    static constexpr char kBold[] = "\x1b[1m";
    static constexpr char kReset[] = "\x1b[0m";
    static constexpr char kNoFinalLineFeed[] = "\\ No newline at end of file\n";

    // The name quoted as GNU diff quotes it: in double quotes with C escapes
    // (octal for bytes outside printable ASCII) when it holds a blank, a
    // quote, a backslash or such a byte; as it is otherwise.
    static std::string quotedName(std::string_view name);
    static bool needsQuoting(std::string_view name);
    // "2026-01-02 03:04:05.123456789 +0000" in local time.
    static std::string timestamp(const struct timespec &time);
    // A hunk's line range: "3" for one line, "3,4" otherwise; an empty range
    // names the line it follows.
    static std::string range(std::int64_t linesBefore, std::int64_t count);
    // Whether --color=auto colours: standard output is a terminal that is
    // not "dumb", and NO_COLOR is not set.
    static bool coloursStandardOutput();
};
