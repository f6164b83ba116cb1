#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class ZPPlainTextFile;

// Writes the differences of two plain text files, given the alignment of
// their lines, as a unified patch: header lines with names and timestamps,
// hunks with three lines of context, each run of changed lines as all its
// removed lines and then all its added ones, every line as it is stored and
// "\ No newline at end of file" after a last line without a line feed.
class ZPPlainPatchWriter
{
public:
    struct Side {
        std::string_view name;  // the file as the user named it
        const ZPPlainTextFile *file;
    };

    ZPPlainPatchWriter(Side left, Side right, bool useColour, std::FILE *out);

    // map: one entry per left line, the matched right line or -1 (empty when
    // either file has no lines). Writes nothing when no line differs, and
    // returns whether any did.
    bool write(const std::vector<std::int64_t> &map);

private:
    // A run of changed lines: lines [first, end) of each side.
    struct Change {
        std::int64_t leftFirst;
        std::int64_t leftEnd;
        std::int64_t rightFirst;
        std::int64_t rightEnd;
    };

    std::vector<Change> changesOf(const std::vector<std::int64_t> &map) const;
    void writeHeader();
    void writeHunk(const std::vector<Change> &changes, size_t first, size_t end);
    void writeColouredLine(const char *colour, std::string_view line);
    void writeLines(char marker, std::string_view bytes);
    void flushIfFull();
    void flush();

    Side m_left;
    Side m_right;
    bool m_useColour;
    std::FILE *m_out;
    std::string m_pending;
};
