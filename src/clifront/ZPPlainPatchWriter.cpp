/*
 * Turns a line map into a unified patch. The map is first reduced to runs of changed lines,
 * neighbouring runs are grouped into hunks, and each hunk is written with its context. Text
 * gathers in one pending buffer that is handed to the output stream whenever it passes the block
 * size, with a last flush at the end of write.
 */
#include "clifront/ZPPlainPatchWriter.h"

#include "clifront/ZPPatchFormat.h"
#include "clifront/ZPPlainTextFile.h"

#include <algorithm>

namespace {

// Output is handed on in blocks of about this size.
constexpr size_t kBlockBytes = 1 << 20;

} // namespace

// Keeps the name views and file pointers as given, so the names and files must outlive the writer.
ZPPlainPatchWriter::ZPPlainPatchWriter(Side left, Side right, bool useColour, std::FILE *out)
    : m_left(left)
    , m_right(right)
    , m_useColour(useColour)
    , m_out(out)
{
}

bool ZPPlainPatchWriter::write(const std::vector<std::int64_t> &map)
{
    const std::vector<Change> changes = changesOf(map);
    if (changes.empty())
        return false;
    // The extra quarter leaves room for the line that carries the buffer past the block size
    // before it is flushed.
    m_pending.reserve(kBlockBytes + kBlockBytes / 4);
    writeHeader();
    // Changes closer than twice the context share one hunk.
    size_t first = 0;
    while (first < changes.size()) {
        // A gap of exactly 6 unchanged lines still joins, as 3 lines of trailing and 3 of leading
        // context would meet. A gap of 7 starts a new hunk.
        size_t end = first + 1;
        while (end < changes.size()
               && changes[end].leftFirst - changes[end - 1].leftEnd <= 2 * ZPPatchFormat::kContextLines)
            ++end;
        writeHunk(changes, first, end);
        first = end;
    }
    flush();
    return true;
}

// Walks both files with two cursors, stepping over matched pairs and turning what lies between
// them into changes. The matches in the map must rise from line to line, or the right cursor would
// move backwards.
std::vector<ZPPlainPatchWriter::Change> ZPPlainPatchWriter::changesOf(const std::vector<std::int64_t> &map) const
{
    const auto leftCount = std::int64_t(m_left.file->lineCount());
    const auto rightCount = std::int64_t(m_right.file->lineCount());
    // An empty map reads as no match for any left line, so everything becomes one change.
    const auto matchOf = [&](std::int64_t index) { return size_t(index) < map.size() ? map[size_t(index)] : -1; };
    std::vector<Change> changes;
    const auto addChanged = [&](std::int64_t leftEnd, std::int64_t rightEnd, std::int64_t leftFirst, std::int64_t rightFirst) {
        // A change that starts where the last one ended on both sides extends it. This joins a
        // last line that differs just in its line feed to a change right before it.
        if (!changes.empty() && changes.back().leftEnd == leftFirst && changes.back().rightEnd == rightFirst) {
            changes.back().leftEnd = leftEnd;
            changes.back().rightEnd = rightEnd;
        } else {
            changes.push_back({leftFirst, leftEnd, rightFirst, rightEnd});
        }
    };
    std::int64_t left = 0;
    std::int64_t right = 0;
    while (left < leftCount || right < rightCount) {
        if (left < leftCount && matchOf(left) == right) {
            // Matched lines hold the same bytes but perhaps not the same line
            // end: the last line of one file may lack its line feed.
            if (m_left.file->endsWithLineFeed(size_t(left)) != m_right.file->endsWithLineFeed(size_t(right)))
                addChanged(left + 1, right + 1, left, right);
            ++left;
            ++right;
            continue;
        }
        // The gap runs to the next matched left line, and that line's partner ends it on the
        // right. With map 0, -1, 3 and four right lines, the change is left [1, 2) and right [1,
        // 3). For a pure insertion the left range is empty.
        std::int64_t gapLeftEnd = left;
        while (gapLeftEnd < leftCount && matchOf(gapLeftEnd) == -1)
            ++gapLeftEnd;
        const std::int64_t gapRightEnd = gapLeftEnd < leftCount ? matchOf(gapLeftEnd) : rightCount;
        addChanged(gapLeftEnd, gapRightEnd, left, right);
        left = gapLeftEnd;
        right = gapRightEnd;
    }
    return changes;
}

void ZPPlainPatchWriter::writeHeader()
{
    for (const auto &[marker, side] : {std::pair{"--- ", &m_left}, std::pair{"+++ ", &m_right}}) {
        writeColouredLine(ZPPatchFormat::kBold, marker + ZPPatchFormat::quotedName(side->name) + '\t'
                                                    + ZPPatchFormat::timestamp(side->file->modified()));
    }
}

void ZPPlainPatchWriter::writeHunk(const std::vector<Change> &changes, size_t first, size_t end)
{
    const Change &firstChange = changes[first];
    const Change &lastChange = changes[end - 1];
    // Counts the unchanged lines since the previous change, or since the start of the file, so the
    // context never reaches past either.
    const std::int64_t linesBefore = firstChange.leftFirst - (first > 0 ? changes[first - 1].leftEnd : 0);
    const std::int64_t linesAfter =
        (end < changes.size() ? changes[end].leftFirst : std::int64_t(m_left.file->lineCount())) - lastChange.leftEnd;
    const std::int64_t leading = std::min(ZPPatchFormat::kContextLines, linesBefore);
    const std::int64_t trailing = std::min(ZPPatchFormat::kContextLines, linesAfter);

    const std::int64_t leftStart = firstChange.leftFirst - leading;
    // The same number of lines is taken back on both sides, because the lines just before a change
    // are matched pairs.
    const std::int64_t rightStart = firstChange.rightFirst - leading;
    // In a 100-line left file, a change of left [10, 11) and right [10, 12) has 3 context lines on
    // each end and gives "@@ -8,7 +8,8 @@".
    writeColouredLine(ZPPatchFormat::kCyan,
                      "@@ -" + ZPPatchFormat::range(leftStart, lastChange.leftEnd + trailing - leftStart) + " +"
                          + ZPPatchFormat::range(rightStart, lastChange.rightEnd + trailing - rightStart) + " @@");

    // Context lies between changes, where both sides hold the same bytes: it is printed from the left.
    std::int64_t contextFirst = leftStart;
    for (size_t index = first; index < end; ++index) {
        const Change &change = changes[index];
        writeLines(' ', m_left.file->linesWithEnds(size_t(contextFirst), size_t(change.leftFirst)));
        writeLines('-', m_left.file->linesWithEnds(size_t(change.leftFirst), size_t(change.leftEnd)));
        writeLines('+', m_right.file->linesWithEnds(size_t(change.rightFirst), size_t(change.rightEnd)));
        contextFirst = change.leftEnd;
    }
    // contextFirst is now the end of the last change, and trailing is already clipped to the lines
    // that remain.
    writeLines(' ', m_left.file->linesWithEnds(size_t(contextFirst), size_t(contextFirst + trailing)));
}

void ZPPlainPatchWriter::writeColouredLine(const char *colour, std::string_view line)
{
    if (m_useColour)
        m_pending += colour;
    m_pending += line;
    // The reset comes before the line feed, so the colour ends on its own line.
    if (m_useColour)
        m_pending += ZPPatchFormat::kReset;
    m_pending += '\n';
}

// Takes a block of stored lines and puts the marker before each. An empty block, such as the
// removed side of a pure insertion, prints nothing.
void ZPPlainPatchWriter::writeLines(char marker, std::string_view bytes)
{
    const bool isColoured = m_useColour && marker != ' ';
    while (!bytes.empty()) {
        const size_t lineFeed = bytes.find('\n');
        // Without a line feed the length is npos, and substr then takes all that is left.
        const std::string_view line = bytes.substr(0, lineFeed);
        if (isColoured)
            m_pending += marker == '-' ? ZPPatchFormat::kRed : ZPPatchFormat::kGreen;
        m_pending += marker;
        m_pending += line;
        if (isColoured)
            m_pending += ZPPatchFormat::kReset;
        m_pending += '\n';
        // The stored line had no line feed, but the patch line was given one above so that the
        // note starts on a line of its own.
        if (lineFeed == std::string_view::npos) {
            m_pending += ZPPatchFormat::kNoFinalLineFeed;
            return;
        }
        bytes.remove_prefix(lineFeed + 1);
        // Checked after each line, so a large block of changes does not pile up in memory as a
        // whole.
        flushIfFull();
    }
}

void ZPPlainPatchWriter::flushIfFull()
{
    if (m_pending.size() >= kBlockBytes)
        flush();
}

void ZPPlainPatchWriter::flush()
{
    std::fwrite(m_pending.data(), 1, m_pending.size(), m_out);
    m_pending.clear();
}
