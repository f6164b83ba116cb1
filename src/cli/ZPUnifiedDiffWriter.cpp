#include "cli/ZPUnifiedDiffWriter.h"

namespace {

// Output is handed on in blocks of about this size: large enough for few
// writes, small enough that a long comparison is never held twice in memory.
constexpr qsizetype kBlockBytes = 1 << 20;

const char kRed[] = "\x1b[31m";
const char kGreen[] = "\x1b[32m";
const char kCyan[] = "\x1b[36m";
const char kBold[] = "\x1b[1m";
const char kReset[] = "\x1b[0m";

bool isChange(const ZPDiffRow &row)
{
    return row.kind == ZPDiffRow::Added || row.kind == ZPDiffRow::Removed || row.kind == ZPDiffRow::Modified;
}

} // namespace

ZPUnifiedDiffWriter::ZPUnifiedDiffWriter(const QString &leftLabel, const QString &rightLabel, bool useColour, Sink sink)
    : m_leftLabel(leftLabel)
    , m_rightLabel(rightLabel)
    , m_useColour(useColour)
    , m_sink(std::move(sink))
{
}

void ZPUnifiedDiffWriter::write(const ZPDiffResult &result)
{
    const QList<Hunk> hunks = hunksOf(result);
    if (hunks.isEmpty())
        return;

    m_pending.reserve(kBlockBytes + kBlockBytes / 4);
    const QByteArray header = "--- " + m_leftLabel.toUtf8() + "\n+++ " + m_rightLabel.toUtf8() + '\n';
    append(m_useColour ? kBold + header + kReset : header);

    qint64 leftLinesBefore = 0;
    qint64 rightLinesBefore = 0;
    qsizetype rowIndex = 0;
    for (const Hunk &hunk : hunks) {
        for (; rowIndex < hunk.firstRow; ++rowIndex) {
            leftLinesBefore += result.rows[rowIndex].leftNumber > 0 ? 1 : 0;
            rightLinesBefore += result.rows[rowIndex].rightNumber > 0 ? 1 : 0;
        }
        writeHunk(result, hunk, leftLinesBefore, rightLinesBefore);
    }
    flush();
}

QList<ZPUnifiedDiffWriter::Hunk> ZPUnifiedDiffWriter::hunksOf(const ZPDiffResult &result)
{
    // Changes closer than twice the context share one hunk.
    QList<Hunk> hunks;
    const qsizetype rowCount = result.rows.size();
    for (qsizetype rowIndex = 0; rowIndex < rowCount; ++rowIndex) {
        if (!isChange(result.rows[rowIndex]))
            continue;
        const qsizetype first = std::max<qsizetype>(0, rowIndex - kContextRows);
        const qsizetype end = std::min(rowCount, rowIndex + 1 + kContextRows);
        if (!hunks.isEmpty() && first <= hunks.last().endRow)
            hunks.last().endRow = end;
        else
            hunks.append({first, end});
    }
    return hunks;
}

void ZPUnifiedDiffWriter::writeHunk(const ZPDiffResult &result, const Hunk &hunk, qint64 leftLinesBefore,
                                    qint64 rightLinesBefore)
{
    qint64 leftCount = 0;
    qint64 rightCount = 0;
    for (qsizetype rowIndex = hunk.firstRow; rowIndex < hunk.endRow; ++rowIndex) {
        leftCount += result.rows[rowIndex].leftNumber > 0 ? 1 : 0;
        rightCount += result.rows[rowIndex].rightNumber > 0 ? 1 : 0;
    }
    const QByteArray header = "@@ -" + range(leftLinesBefore, leftCount) + " +" + range(rightLinesBefore, rightCount) + " @@\n";
    append(m_useColour ? kCyan + header + kReset : header);

    qsizetype rowIndex = hunk.firstRow;
    while (rowIndex < hunk.endRow) {
        const ZPDiffRow &row = result.rows[rowIndex];
        if (isChange(row)) {
            rowIndex = writeChangeRun(result, rowIndex, hunk.endRow);
        } else {
            writeLine(' ', row.leftText);
            ++rowIndex;
        }
        flushIfFull();
    }
}

qsizetype ZPUnifiedDiffWriter::writeChangeRun(const ZPDiffResult &result, qsizetype firstRow, qsizetype endRow)
{
    // A run of changed rows reads as one block: all its removed lines, then
    // all its added lines, the shape diff -u gives.
    qsizetype runEnd = firstRow;
    while (runEnd < endRow && isChange(result.rows[runEnd]))
        ++runEnd;
    for (qsizetype rowIndex = firstRow; rowIndex < runEnd; ++rowIndex) {
        if (result.rows[rowIndex].kind != ZPDiffRow::Added)
            writeLine('-', result.rows[rowIndex].leftText);
    }
    for (qsizetype rowIndex = firstRow; rowIndex < runEnd; ++rowIndex) {
        if (result.rows[rowIndex].kind != ZPDiffRow::Removed)
            writeLine('+', result.rows[rowIndex].rightText);
    }
    return runEnd;
}

void ZPUnifiedDiffWriter::writeLine(char marker, const QString &text)
{
    const char *colour = marker == '-' ? kRed : marker == '+' ? kGreen : nullptr;
    const bool isColoured = m_useColour && colour;
    if (isColoured)
        append(colour);
    m_pending.append(marker);
    // Encode straight into the pending block, without a temporary per line.
    const qsizetype start = m_pending.size();
    m_pending.resize(start + m_encoder.requiredSpace(text.size()));
    char *end = m_encoder.appendToBuffer(m_pending.data() + start, text);
    m_pending.truncate(end - m_pending.constData());
    if (isColoured)
        append(kReset);
    m_pending.append('\n');
}

void ZPUnifiedDiffWriter::append(QByteArrayView bytes)
{
    m_pending.append(bytes);
}

void ZPUnifiedDiffWriter::flushIfFull()
{
    if (m_pending.size() >= kBlockBytes)
        flush();
}

void ZPUnifiedDiffWriter::flush()
{
    if (!m_pending.isEmpty())
        m_sink(m_pending);
    m_pending.truncate(0);
}

QByteArray ZPUnifiedDiffWriter::range(qint64 linesBefore, qint64 count)
{
    // An empty range names the line it follows, as diff does.
    const qint64 start = count == 0 ? linesBefore : linesBefore + 1;
    return count == 1 ? QByteArray::number(start) : QByteArray::number(start) + ',' + QByteArray::number(count);
}
