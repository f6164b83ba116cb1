/*
 * Builds the fixed text pieces of a unified patch: quoted file names, file times and hunk ranges,
 * and decides whether standard output gets colour. The functions keep no state of their own.
 * Quoting first asks whether a name needs it, and both steps share one escape table, so they agree
 * on which bytes are special.
 */
#include "clifront/ZPPatchFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace {

// The escape GNU diff writes for a byte inside a quoted name; 0 when the byte stands for itself.
char escapeLetterOf(unsigned char byte)
{
    switch (byte) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\v': return 'v';
    case '"': return '"';
    case '\\': return '\\';
    default: return 0;
    }
}

bool isPrintableAscii(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

} // namespace

bool ZPPatchFormat::needsQuoting(std::string_view name)
{
    return std::any_of(name.cbegin(), name.cend(), [](char character) {
        const auto byte = static_cast<unsigned char>(character);
        // A blank is printable and has no escape letter, so it needs its own test; it forces the
        // quotes but is then written as itself.
        return byte == ' ' || escapeLetterOf(byte) != 0 || !isPrintableAscii(byte);
    });
}

std::string ZPPatchFormat::quotedName(std::string_view name)
{
    if (!needsQuoting(name))
        return std::string(name);
    std::string quoted;
    quoted.reserve(name.size() + 8);
    quoted += '"';
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        if (const char letter = escapeLetterOf(byte)) {
            quoted += '\\';
            quoted += letter;
        } else if (isPrintableAscii(byte)) {
            quoted += character;
        } else {
            // Three octal digits hold the byte's top two, middle three and low three bits: 0xC3
            // gives \303.
            quoted += '\\';
            quoted += char('0' + (byte >> 6));
            quoted += char('0' + ((byte >> 3) & 7));
            quoted += char('0' + (byte & 7));
        }
    }
    quoted += '"';
    return quoted;
}

std::string ZPPatchFormat::timestamp(const struct timespec &time)
{
    struct tm local {};
    localtime_r(&time.tv_sec, &local);
    char clock[32];
    char zone[8];
    std::strftime(clock, sizeof clock, "%Y-%m-%d %H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char nanoseconds[16];
    // Padded to nine digits because it is a decimal fraction: 5000000 ns must read .005000000.
    std::snprintf(nanoseconds, sizeof nanoseconds, "%09ld", long(time.tv_nsec));
    return std::string(clock) + '.' + nanoseconds + ' ' + zone;
}

std::string ZPPatchFormat::range(std::int64_t linesBefore, std::int64_t count)
{
    // With 4 lines before, a count of 0 gives "4,0", 1 gives "5" and 3 gives "5,3".
    const std::int64_t start = count == 0 ? linesBefore : linesBefore + 1;
    return count == 1 ? std::to_string(start) : std::to_string(start) + ',' + std::to_string(count);
}

bool ZPPatchFormat::coloursStandardOutput()
{
    // Being set is enough, even to an empty value.
    if (std::getenv("NO_COLOR"))
        return false;
    const char *term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0)
        return false;
    return ::isatty(STDOUT_FILENO) == 1;
}
