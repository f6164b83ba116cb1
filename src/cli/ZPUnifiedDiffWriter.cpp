/*
 * Turns comparison rows into a unified patch in two passes. changesOf folds the rows into runs of
 * changed lines, then write groups nearby runs into hunks and prints them. Each run is counted
 * twice: compared lines select the bytes, while patch lines, cut at line feeds, give the hunk
 * ranges and context sizes, so both counts must advance together. Text collects in m_pending and
 * goes to the sink in blocks, after which each side may release the bytes it has read.
 */
#include "cli/ZPUnifiedDiffWriter.h"

#include "clifront/ZPPatchFormat.h"

namespace {

// Output is handed on in blocks of about this size: large enough for few
// writes, small enough that a long comparison is never held twice in memory.
constexpr qsizetype kBlockBytes = 1 << 20;
// Finding the changes reads every line of both files; the bytes read are let
// go after this many rows.
constexpr qsizetype kRowsBetweenReleases = 1 << 16;

} // namespace

// The `lines` pointers are kept but not owned, so both line stores have to outlive the writer.
ZPUnifiedDiffWriter::ZPUnifiedDiffWriter(Side left, Side right, bool byteExact, bool useColour, Sink sink)
    : m_left(std::move(left))
    , m_right(std::move(right))
    , m_byteExact(byteExact)
    , m_useColour(useColour)
    , m_sink(std::move(sink))
{
}

QByteArray ZPUnifiedDiffWriter::quotedName(const QByteArray &name)
{
    return QByteArray::fromStdString(ZPPatchFormat::quotedName(std::string_view(name.constData(), size_t(name.size()))));
}

void ZPUnifiedDiffWriter::write(const ZPDiffResult &result)
{
    const Changes changes = changesOf(result);
    // Leaving before the header is what makes equal files produce no output at all.
    if (changes.list.isEmpty())
        return;

    // A block is flushed only after a line has carried it past the limit; the extra quarter leaves
    // room for that line.
    m_pending.reserve(kBlockBytes + kBlockBytes / 4);
    writeHeader();
    // Changes closer than twice the context share one hunk.
    const qsizetype count = changes.list.size();
    qsizetype first = 0;
    while (first < count) {
        qsizetype end = first + 1;
        while (end < count && changes.list[end].leftPatchFirst - changes.list[end - 1].leftPatchEnd <= 2 * kContextLines)
            ++end;
        writeHunk(changes, first, end);
        first = end;
    }
    flush();
}

bool ZPUnifiedDiffWriter::rowDiffers(const ZPDiffRow &row) const
{
    if (row.kind != ZPDiffRow::Same)
        return true;
    // Row numbers start at 1 and the line store at 0. A row marked Same is taken to have a line on
    // both sides, so neither number is tested for 0.
    return m_byteExact
        && m_left.lines->lineWithEnd(row.leftNumber - 1) != m_right.lines->lineWithEnd(row.rightNumber - 1);
}

ZPUnifiedDiffWriter::Changes ZPUnifiedDiffWriter::changesOf(const ZPDiffResult &result) const
{
    // Rows are taken in blocks that end where both sides end a patch line.
    // A block of rows that match byte for byte is one line of context; any
    // other block joins the change before it when nothing lies between them.
    Changes changes;
    qsizetype leftLine = 0;
    qsizetype rightLine = 0;
    qsizetype leftPatchLine = 0;
    qsizetype rightPatchLine = 0;
    bool leftOpen = false;
    bool rightOpen = false;
    Change block{};
    bool blockDiffers = false;
    qsizetype rowsSinceRelease = 0;
    for (const ZPDiffRow &row : result.rows) {
        if (++rowsSinceRelease == kRowsBetweenReleases) {
            releaseBytes();
            rowsSinceRelease = 0;
        }
        // Both sides are at the start of a patch line, so a new block begins here. Until both are
        // closed again, one differing row marks the whole block as changed.
        if (!leftOpen && !rightOpen) {
            block = {leftLine, leftLine, rightLine, rightLine, leftPatchLine, leftPatchLine, rightPatchLine, rightPatchLine};
            blockDiffers = false;
        }
        blockDiffers = blockDiffers || rowDiffers(row);
        // A number of 0 means this side has no line in the row; its open state then carries over.
        // The line index is counted here, not taken from the row, so rows must list each side's
        // lines in order without gaps.
        if (row.leftNumber > 0) {
            leftOpen = !m_left.lines->closesLine(leftLine++);
            leftPatchLine += leftOpen ? 0 : 1;
        }
        if (row.rightNumber > 0) {
            rightOpen = !m_right.lines->closesLine(rightLine++);
            rightPatchLine += rightOpen ? 0 : 1;
        }
        if (leftOpen || rightOpen)
            continue;
        // Matching rows alone do not make context. If two matching rows end two patch lines on the
        // left but one on the right, the counts are 2 and 1, and the block has to be printed as a
        // change.
        if (!blockDiffers && leftPatchLine - block.leftPatchFirst == 1 && rightPatchLine - block.rightPatchFirst == 1)
            continue;
        // A removed line gives left [0, 1), right [0, 0). An added line after it starts at left 1,
        // right 0, where that change ends, so the two merge into left [0, 1), right [0, 1).
        if (changes.list.isEmpty() || changes.list.last().leftEnd != block.leftFirst
            || changes.list.last().rightEnd != block.rightFirst)
            changes.list.append(block);
        Change &change = changes.list.last();
        change.leftEnd = leftLine;
        change.rightEnd = rightLine;
        change.leftPatchEnd = leftPatchLine;
        change.rightPatchEnd = rightPatchLine;
    }
    // Bounds the trailing context of the last hunk, which has no later change to stop it.
    changes.leftPatchLineCount = leftPatchLine;
    releaseBytes();
    return changes;
}

qsizetype ZPUnifiedDiffWriter::stepBack(qsizetype from, qsizetype count) const
{
    qsizetype line = from;
    for (qsizetype step = 0; step < count && line > 0; ++step) {
        --line;
        while (line > 0 && !m_left.lines->closesLine(line - 1))
            --line;
    }
    return line;
}

qsizetype ZPUnifiedDiffWriter::stepForward(qsizetype from, qsizetype count) const
{
    qsizetype line = from;
    const qsizetype lineCount = m_left.lines->lineCount();
    for (qsizetype step = 0; step < count && line < lineCount; ++step) {
        // Passes the compared lines that leave the patch line open; the increment after the loop
        // then passes the one that closes it.
        while (line < lineCount && !m_left.lines->closesLine(line))
            ++line;
        ++line;
    }
    return line;
}

void ZPUnifiedDiffWriter::writeHeader()
{
    writeColouredLine(ZPPatchFormat::kBold, headerLine("---", m_left));
    writeColouredLine(ZPPatchFormat::kBold, headerLine("+++", m_right));
}

void ZPUnifiedDiffWriter::writeColouredLine(const char *colour, QByteArrayView line)
{
    if (m_useColour)
        m_pending.append(colour);
    m_pending.append(line);
    if (m_useColour)
        m_pending.append(ZPPatchFormat::kReset);
    m_pending.append('\n');
}

QByteArray ZPUnifiedDiffWriter::headerLine(const char *marker, const Side &side) const
{
    // A document's text is named so that the patch program never takes it
    // for the document itself.
    QByteArray label = side.name;
    if (!side.readAs.isEmpty()) {
        const QByteArray note = " (text of " + side.readAs.toUtf8() + ')';
        // Quoting is decided by the name alone, since the blanks in the note would otherwise force
        // quotes on every such label.
        label = ZPPatchFormat::needsQuoting(std::string_view(side.name.constData(), size_t(side.name.size()))) ? quotedName(side.name + note) : side.name + note;
    } else {
        label = quotedName(side.name);
    }
    // The parentheses are needed: `marker + ' '` would move the pointer by 32 instead of joining
    // text.
    return marker + (' ' + label) + '\t' + side.timestamp;
}

void ZPUnifiedDiffWriter::writeHunk(const Changes &changes, qsizetype first, qsizetype end)
{
    const Change &firstChange = changes.list[first];
    const Change &lastChange = changes.list[end - 1];
    const qsizetype patchLinesBefore = firstChange.leftPatchFirst - (first > 0 ? changes.list[first - 1].leftPatchEnd : 0);
    const qsizetype patchLinesAfter =
        (end < changes.list.size() ? changes.list[end].leftPatchFirst : changes.leftPatchLineCount) - lastChange.leftPatchEnd;
    const qsizetype leading = std::min(kContextLines, patchLinesBefore);
    const qsizetype trailing = std::min(kContextLines, patchLinesAfter);

    const qsizetype leftStart = firstChange.leftPatchFirst - leading;
    const qsizetype rightStart = firstChange.rightPatchFirst - leading;
    // For left patch lines [10, 11) and right [10, 12) with full context, both sides start at 7,
    // and range gets (7, 7) and (7, 8).
    writeColouredLine(ZPPatchFormat::kCyan, "@@ -" + range(leftStart, lastChange.leftPatchEnd + trailing - leftStart) + " +"
                                 + range(rightStart, lastChange.rightPatchEnd + trailing - rightStart) + " @@");

    // Context lies between changes, where both sides hold the same bytes: it is printed from the left.
    qsizetype contextFirst = stepBack(firstChange.leftFirst, leading);
    for (qsizetype index = first; index < end; ++index) {
        const Change &change = changes.list[index];
        writeLines(' ', m_left.lines->linesWithEnds(contextFirst, change.leftFirst));
        writeLines('-', m_left.lines->linesWithEnds(change.leftFirst, change.leftEnd));
        writeLines('+', m_right.lines->linesWithEnds(change.rightFirst, change.rightEnd));
        // The next round prints the unchanged lines from here up to the following change, or the
        // trailing context after the last one.
        contextFirst = change.leftEnd;
    }
    writeLines(' ', m_left.lines->linesWithEnds(contextFirst, stepForward(contextFirst, trailing)));
}

void ZPUnifiedDiffWriter::writeLines(char marker, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qsizetype lineFeed = bytes.indexOf('\n');
        if (lineFeed < 0) {
            writeLine(marker, bytes, false);
            return;
        }
        writeLine(marker, bytes.first(lineFeed), true);
        bytes = bytes.sliced(lineFeed + 1);
        // A flush may call releaseBytes while `bytes` still points at unread lines, so that
        // callback may give up cached pages but must keep the addresses readable.
        flushIfFull();
    }
}

void ZPUnifiedDiffWriter::writeLine(char marker, QByteArrayView line, bool endsWithLineFeed)
{
    const bool isColoured = m_useColour && marker != ' ';
    if (isColoured)
        m_pending.append(marker == '-' ? ZPPatchFormat::kRed : ZPPatchFormat::kGreen);
    m_pending.append(marker);
    m_pending.append(line);
    // The colour is reset before the line feed, so it does not run on into the next line.
    if (isColoured)
        m_pending.append(ZPPatchFormat::kReset);
    m_pending.append('\n');
    if (!endsWithLineFeed)
        m_pending.append(ZPPatchFormat::kNoFinalLineFeed);
}

void ZPUnifiedDiffWriter::flushIfFull()
{
    if (m_pending.size() >= kBlockBytes)
        flush();
}

void ZPUnifiedDiffWriter::flush()
{
    // The buffer is emptied right after this call, so the sink must write or copy the block before
    // it returns.
    if (!m_pending.isEmpty())
        m_sink(m_pending);
    // truncate keeps the reserved memory for the next block, where clear would give it up.
    m_pending.truncate(0);
    releaseBytes();
}

void ZPUnifiedDiffWriter::releaseBytes() const
{
    for (const Side *side : {&m_left, &m_right}) {
        if (side->releaseBytes)
            side->releaseBytes();
    }
}

QByteArray ZPUnifiedDiffWriter::range(qsizetype linesBefore, qsizetype count)
{
    return QByteArray::fromStdString(ZPPatchFormat::range(linesBefore, count));
}
