#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/stat.h>

// A text file read whole and cut at its line feeds, for comparing its own
// lines without the full text reader. Only a file whose lines compare as
// their bytes do is taken: valid UTF-8 without a byte-order mark, without
// carriage returns, no-break spaces or Unicode line separators (which the
// reader rewrites), and nothing in its first bytes that marks it as binary
// data, a PDF, RTF or an archive. Any other file is left to the full reader.
class ZPPlainTextFile
{
public:
    // Leading bytes in which a zero byte marks binary data.
    static constexpr size_t kBinaryProbeBytes = 8000;

    // The file at path, or nothing when it is no regular file, cannot be
    // read, or its text needs the full reader.
    static std::optional<ZPPlainTextFile> read(const char *path);
    // The same for bytes already in memory (tests).
    static std::optional<ZPPlainTextFile> fromBytes(std::string_view bytes);

    size_t lineCount() const { return m_hashes.size(); }
    // The line without its line feed.
    std::string_view line(size_t index) const;
    // Lines [first, end) with their line feeds, as stored.
    std::string_view linesWithEnds(size_t first, size_t end) const;
    // Whether a line feed closes the line (every line but perhaps the last).
    bool endsWithLineFeed(size_t index) const;
    std::uint32_t hashOf(size_t index) const { return m_hashes[index]; }
    std::string_view bytes() const { return {m_bytes.get(), m_size}; }
    const struct timespec &modified() const { return m_modified; }

private:
    ZPPlainTextFile() = default;
    // Cuts the bytes into lines; false when the text needs the full reader.
    bool cut();

    std::unique_ptr<char[]> m_bytes;
    size_t m_size = 0;
    std::vector<size_t> m_ends;           // one past each line's line feed
    std::vector<std::uint32_t> m_hashes;  // one per line, of its bytes
    struct timespec m_modified {};
};
