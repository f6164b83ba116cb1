#include "cli/ZPUnifiedDiffWriter.h"

namespace {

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

ZPUnifiedDiffWriter::ZPUnifiedDiffWriter(const QString &leftLabel, const QString &rightLabel, bool useColour)
    : m_leftLabel(leftLabel)
    , m_rightLabel(rightLabel)
    , m_useColour(useColour)
{
}

QByteArray ZPUnifiedDiffWriter::render(const ZPDiffResult &result) const
{
    const QList<Hunk> hunks = hunksOf(result);
    if (hunks.isEmpty())
        return {};

    QByteArray out;
    const QByteArray header = "--- " + m_leftLabel.toUtf8() + "\n+++ " + m_rightLabel.toUtf8() + '\n';
    out.append(m_useColour ? kBold + header + kReset : header);

    qint64 leftLinesBefore = 0;
    qint64 rightLinesBefore = 0;
    qsizetype rowIndex = 0;
    for (const Hunk &hunk : hunks) {
        for (; rowIndex < hunk.firstRow; ++rowIndex) {
            leftLinesBefore += result.rows[rowIndex].leftNumber > 0 ? 1 : 0;
            rightLinesBefore += result.rows[rowIndex].rightNumber > 0 ? 1 : 0;
        }
        appendHunk(out, result, hunk, leftLinesBefore, rightLinesBefore);
    }
    return out;
}

QList<ZPUnifiedDiffWriter::Hunk> ZPUnifiedDiffWriter::hunksOf(const ZPDiffResult &result) const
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

void ZPUnifiedDiffWriter::appendHunk(QByteArray &out, const ZPDiffResult &result, const Hunk &hunk,
                                     qint64 leftLinesBefore, qint64 rightLinesBefore) const
{
    qint64 leftCount = 0;
    qint64 rightCount = 0;
    for (qsizetype rowIndex = hunk.firstRow; rowIndex < hunk.endRow; ++rowIndex) {
        leftCount += result.rows[rowIndex].leftNumber > 0 ? 1 : 0;
        rightCount += result.rows[rowIndex].rightNumber > 0 ? 1 : 0;
    }
    const QByteArray header = "@@ -" + range(leftLinesBefore, leftCount) + " +" + range(rightLinesBefore, rightCount) + " @@\n";
    out.append(m_useColour ? kCyan + header + kReset : header);

    for (qsizetype rowIndex = hunk.firstRow; rowIndex < hunk.endRow; ++rowIndex) {
        const ZPDiffRow &row = result.rows[rowIndex];
        switch (row.kind) {
        case ZPDiffRow::Added: appendLine(out, '+', row.rightText); break;
        case ZPDiffRow::Removed: appendLine(out, '-', row.leftText); break;
        case ZPDiffRow::Modified:
            appendLine(out, '-', row.leftText);
            appendLine(out, '+', row.rightText);
            break;
        default: appendLine(out, ' ', row.leftText); break;
        }
    }
}

void ZPUnifiedDiffWriter::appendLine(QByteArray &out, char marker, const QString &text) const
{
    const char *colour = marker == '-' ? kRed : marker == '+' ? kGreen : nullptr;
    if (m_useColour && colour)
        out.append(colour);
    out.append(marker);
    out.append(text.toUtf8());
    if (m_useColour && colour)
        out.append(kReset);
    out.append('\n');
}

QByteArray ZPUnifiedDiffWriter::range(qint64 linesBefore, qint64 count)
{
    // An empty range names the line it follows, as diff does.
    const qint64 start = count == 0 ? linesBefore : linesBefore + 1;
    return count == 1 ? QByteArray::number(start) : QByteArray::number(start) + ',' + QByteArray::number(count);
}
