#include "clifront/ZPPlainTextFile.h"

#include "core/ZPLargePages.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Leading bytes that make the full reader look closer: a PDF, RTF, and the
// archive signatures that are plain ASCII (ZIP, RAR).
constexpr std::string_view kReaderSignatures[] = {"%PDF-", "{\\rtf", "PK", "Rar!"};
// Byte-order marks: the full reader drops or decodes them.
constexpr std::string_view kByteOrderMarks[] = {"\xEF\xBB\xBF", "\xFE\xFF", "\xFF\xFE"};

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF) holding none of the characters the reader rewrites:
// U+00A0 becomes a space, U+2028 and U+2029 line breaks.
bool isComparableUtf8(const unsigned char *at, const unsigned char *end)
{
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const ptrdiff_t left = end - at;
        if (lead >= 0xC2 && lead < 0xE0) {
            if (left < 2 || !isContinuation(at[1]) || (lead == 0xC2 && at[1] == 0xA0))
                return false;
            at += 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            if (left < 3 || !isContinuation(at[1]) || !isContinuation(at[2]))
                return false;
            if ((lead == 0xE0 && at[1] < 0xA0) || (lead == 0xED && at[1] >= 0xA0))
                return false;
            if (lead == 0xE2 && at[1] == 0x80 && (at[2] == 0xA8 || at[2] == 0xA9))
                return false;
            at += 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            if (left < 4 || !isContinuation(at[1]) || !isContinuation(at[2]) || !isContinuation(at[3]))
                return false;
            if ((lead == 0xF0 && at[1] < 0x90) || (lead == 0xF4 && at[1] >= 0x90))
                return false;
            at += 4;
        } else {
            return false;
        }
    }
    return true;
}

// A hash of a line's bytes, eight at a time, with its high bits folded in.
// `highBits` collects the bytes' top bits, so a line of ASCII is known as one
// without a second look.
std::uint32_t hashOfLine(const char *start, size_t length, std::uint64_t &highBits)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = length * kMultiplier;
    std::uint64_t bits = 0;
    while (length >= 8) {
        std::uint64_t word;
        std::memcpy(&word, start, 8);
        bits |= word;
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
        start += 8;
        length -= 8;
    }
    if (length > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, start, length);
        bits |= word;
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    highBits = bits & 0x8080808080808080ULL;
    return std::uint32_t(hash ^ (hash >> 32));
}

// Whether the file's first bytes leave it to the full reader.
bool needsFullReader(std::string_view bytes)
{
    const std::string_view probe = bytes.substr(0, ZPPlainTextFile::kBinaryProbeBytes);
    if (probe.find('\0') != std::string_view::npos)
        return true;
    for (const std::string_view mark : kByteOrderMarks) {
        if (bytes.starts_with(mark))
            return true;
    }
    for (const std::string_view signature : kReaderSignatures) {
        if (bytes.starts_with(signature))
            return true;
    }
    // A text that is one line end and nothing else has no lines at all.
    return bytes == "\n" || std::memchr(bytes.data(), '\r', bytes.size()) != nullptr;
}

bool readWhole(int descriptor, char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(descriptor, buffer + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += size_t(count);
    }
    return true;
}

} // namespace

std::optional<ZPPlainTextFile> ZPPlainTextFile::read(const char *path)
{
    // Not blocking: a fifo named as an operand must not wait for a writer.
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    ZPPlainTextFile file;
    const bool isRead = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && [&] {
        file.m_size = size_t(status.st_size);
        // A file too large to hold is left to the full reader, which maps it.
        file.m_bytes.reset(new (std::nothrow) char[file.m_size + 1]);
        if (!file.m_bytes)
            return false;
        ZPLargePages::adviseForBuffer(file.m_bytes.get(), file.m_size);
        return readWhole(descriptor, file.m_bytes.get(), file.m_size);
    }();
    ::close(descriptor);
    if (!isRead || !file.cut())
        return std::nullopt;
    file.m_modified = status.st_mtim;
    return file;
}

std::optional<ZPPlainTextFile> ZPPlainTextFile::fromBytes(std::string_view bytes)
{
    ZPPlainTextFile file;
    file.m_size = bytes.size();
    file.m_bytes.reset(new char[file.m_size + 1]);
    std::memcpy(file.m_bytes.get(), bytes.data(), bytes.size());
    if (!file.cut())
        return std::nullopt;
    return file;
}

bool ZPPlainTextFile::cut()
{
    const std::string_view all = bytes();
    if (needsFullReader(all))
        return false;
    const size_t expectedLines = m_size / 32 + 16;
    m_ends.reserve(expectedLines);
    m_hashes.reserve(expectedLines);
    const char *const data = m_bytes.get();
    size_t start = 0;
    while (start < m_size) {
        const void *lineFeed = std::memchr(data + start, '\n', m_size - start);
        const size_t end = lineFeed ? size_t(static_cast<const char *>(lineFeed) - data) : m_size;
        std::uint64_t highBits = 0;
        m_hashes.push_back(hashOfLine(data + start, end - start, highBits));
        if (highBits != 0) {
            const auto *first = reinterpret_cast<const unsigned char *>(data + start);
            if (!isComparableUtf8(first, first + (end - start)))
                return false;
        }
        start = lineFeed ? end + 1 : end;
        m_ends.push_back(start);
    }
    return true;
}

std::string_view ZPPlainTextFile::line(size_t index) const
{
    const size_t start = index == 0 ? 0 : m_ends[index - 1];
    const size_t end = m_ends[index] - (endsWithLineFeed(index) ? 1 : 0);
    return {m_bytes.get() + start, end - start};
}

std::string_view ZPPlainTextFile::linesWithEnds(size_t first, size_t end) const
{
    if (first >= end)
        return {};
    const size_t start = first == 0 ? 0 : m_ends[first - 1];
    return {m_bytes.get() + start, m_ends[end - 1] - start};
}

bool ZPPlainTextFile::endsWithLineFeed(size_t index) const
{
    return m_bytes[m_ends[index] - 1] == '\n';
}
