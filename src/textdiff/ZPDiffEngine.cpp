#include "textdiff/ZPDiffEngine.h"

#include "core/ZPLargePages.h"
#include "store/ZPAppSettings.h"
#include "textdiff/ZPIdAlignment.h"
#include "textdiff/ZPLineInterner.h"

#include <algorithm>
#include <thread>

namespace {

struct InternedLines {
    std::vector<quint32> left;
    std::vector<quint32> right;
    quint32 idCount = 0;
};

// Below this many left lines, looking them up on a second thread costs more
// than it saves (starting a thread is tens of microseconds).
constexpr qsizetype kParallelLookUpLines = 100'000;

std::vector<quint32> lookedUpInTwoHalves(const ZPLineInterner &interner, const QStringList &lines)
{
    if (lines.size() < kParallelLookUpLines)
        return interner.lookUp(lines, 0, lines.size());
    const qsizetype half = lines.size() / 2;
    std::vector<quint32> firstHalf;
    std::thread worker([&] { firstHalf = interner.lookUp(lines, 0, half); });
    const std::vector<quint32> secondHalf = interner.lookUp(lines, half, lines.size());
    worker.join();
    firstHalf.insert(firstHalf.end(), secondHalf.begin(), secondHalf.end());
    return firstHalf;
}

// Normalises every line once. Only right lines get ids of their own: a left
// line that occurs nowhere on the right can never be matched, so all such
// lines share one id.
InternedLines internBoth(const QStringList &a, const QStringList &b, const ZPLineOptions &options)
{
    ZPLineInterner interner(options.ignoreWhitespace, options.ignoreCase, b.size());
    InternedLines lines;
    lines.right = interner.intern(b);
    lines.left = lookedUpInTwoHalves(interner, a);
    lines.idCount = interner.absentId() + 1;
    return lines;
}

ZPDiffRow makeRow(qint64 kind, qint64 leftNumber, qint64 rightNumber, const QString &leftText, const QString &rightText)
{
    return ZPDiffRow{kind, leftNumber, rightNumber, leftText, rightText};
}

void countRows(ZPDiffResult &result)
{
    for (const ZPDiffRow &row : std::as_const(result.rows)) {
        switch (row.kind) {
        case ZPDiffRow::Added: ++result.addedCount; break;
        case ZPDiffRow::Removed: ++result.removedCount; break;
        case ZPDiffRow::Modified: ++result.modifiedCount; break;
        default: ++result.sameCount; break;
        }
    }
    result.identical = result.addedCount == 0 && result.removedCount == 0 && result.modifiedCount == 0;
}

// The number of rows the map gives: one per matched pair, and for each gap
// between matches as many as its longer side has lines.
qsizetype rowCountOf(const QList<qint64> &map, qsizetype leftCount, qsizetype rightCount)
{
    qsizetype rows = 0;
    qsizetype gapLeft = 0;
    qint64 nextRight = 0;
    for (qsizetype leftIndex = 0; leftIndex < map.size(); ++leftIndex) {
        if (map[leftIndex] < 0) {
            ++gapLeft;
            continue;
        }
        rows += std::max<qsizetype>(gapLeft, map[leftIndex] - nextRight) + 1;
        gapLeft = 0;
        nextRight = map[leftIndex] + 1;
    }
    gapLeft += leftCount - map.size();
    return rows + std::max<qsizetype>(gapLeft, rightCount - nextRight);
}

// At least the number of lines splitLines makes of the text, at most one more.
qsizetype lineCountOf(QStringView text)
{
    return text.count(u'\n') + text.count(u'\r') + 1;
}

// A string that shares the buffer of another (which keeps the buffer alive)
// and covers length characters from start; writing to it copies it first.
QString sharedSlice(const QString &buffer, qsizetype start, qsizetype length)
{
    QString::DataPointer slice = buffer.data_ptr();
    slice.ptr += start;
    slice.size = length;
    return QString(std::move(slice));
}

QString joinedLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

QList<qint64> asList(const std::vector<std::int64_t> &map)
{
    return QList<qint64>(map.cbegin(), map.cend());
}

} // namespace

QString ZPDiffEngine::normalizeLine(const QString &line)
{
    return normalizeLine(line, ZPAppSettings::shared()->lineOptions());
}

QString ZPDiffEngine::normalizeLine(const QString &line, const ZPLineOptions &options)
{
    return ZPLineInterner::keyOf(line, options.ignoreWhitespace, options.ignoreCase);
}

QStringList ZPDiffEngine::splitLines(const QString &text)
{
    return splitLines(QString(text));
}

QStringList ZPDiffEngine::splitLines(QString &&text)
{
    // A text that is one line end and nothing else has no lines at all.
    if (text == u"\n" || text == u"\r" || text == u"\r\n")
        return {};

    // The lines share the text's buffer instead of each taking a copy: a
    // million-line file would otherwise cost a million allocations. Every line
    // end is overwritten with a terminating zero, so each line still ends in
    // one as a string must; the buffer is the text's own once detached.
    QString buffer = std::move(text);
    buffer.detach();
    char16_t *characters = reinterpret_cast<char16_t *>(buffer.data());
    const qsizetype length = buffer.size();
    QStringList lines;
    lines.reserve(lineCountOf(QStringView(buffer)));
    ZPLargePages::adviseForCapacity(lines);
    qsizetype lineStart = 0;
    for (qsizetype index = 0; index < length; ++index) {
        const char16_t unit = characters[index];
        if (unit != u'\n' && unit != u'\r')
            continue;
        characters[index] = u'\0';
        lines.append(sharedSlice(buffer, lineStart, index - lineStart));
        if (unit == u'\r' && index + 1 < length && characters[index + 1] == u'\n')
            ++index;
        lineStart = index + 1;
    }
    // A final line end closes the last line; it does not open an empty one.
    if (lineStart < length)
        lines.append(sharedSlice(buffer, lineStart, length - lineStart));
    return lines;
}

QList<qint64> ZPDiffEngine::lcsMapA(const QStringList &a, const QStringList &b)
{
    return lcsMapA(a, b, ZPAppSettings::shared()->lineOptions());
}

QList<qint64> ZPDiffEngine::lcsMapA(const QStringList &a, const QStringList &b, const ZPLineOptions &options)
{
    return lcsMapA(a, b, options, kMaxExactAlignmentCells);
}

QList<qint64> ZPDiffEngine::lcsMapA(const QStringList &a, const QStringList &b, const ZPLineOptions &options,
                                    qint64 maxExactCells)
{
    if (a.isEmpty() || b.isEmpty())
        return {};
    const InternedLines lines = internBoth(a, b, options);
    return asList(ZPIdAlignment::lineMap(lines.left, lines.right, lines.idCount, maxExactCells));
}

QList<qint64> ZPDiffEngine::greedyMapA(const QStringList &a, const QStringList &b)
{
    return greedyMapA(a, b, ZPAppSettings::shared()->lineOptions());
}

QList<qint64> ZPDiffEngine::greedyMapA(const QStringList &a, const QStringList &b, const ZPLineOptions &options)
{
    const InternedLines lines = internBoth(a, b, options);
    return asList(ZPIdAlignment::greedyMap(lines.left, lines.right, lines.idCount));
}

ZPDiffResult ZPDiffEngine::compareLeftLines(const QStringList &left, const QStringList &right, bool binary)
{
    return compareLeftLines(left, right, binary, ZPAppSettings::shared()->lineOptions());
}

ZPDiffResult ZPDiffEngine::compareLeftLines(const QStringList &left, const QStringList &right, bool binary,
                                            const ZPLineOptions &options)
{
    ZPDiffResult result;
    if (binary) {
        result.binary = true;
        return result;
    }
    const QList<qint64> map = lcsMapA(left, right, options);
    const qsizetype leftCount = left.size();
    const qsizetype rightCount = right.size();
    // An empty map (one side empty) leaves every left line unmatched.
    const auto matchOf = [&](qsizetype index) { return index < map.size() ? map[index] : qint64(-1); };

    result.rows.reserve(rowCountOf(map, leftCount, rightCount));
    ZPLargePages::adviseForCapacity(result.rows);
    qsizetype leftIndex = 0;
    qsizetype rightIndex = 0;
    while (leftIndex < leftCount || rightIndex < rightCount) {
        if (leftIndex < leftCount && matchOf(leftIndex) == rightIndex) {
            result.rows.append(makeRow(ZPDiffRow::Same, leftIndex + 1, rightIndex + 1,
                                       left[leftIndex], right[rightIndex]));
            ++leftIndex;
            ++rightIndex;
            continue;
        }
        // The gap before the next matched left line and its right partner.
        qsizetype gapLeftEnd = leftIndex;
        while (gapLeftEnd < leftCount && matchOf(gapLeftEnd) == -1)
            ++gapLeftEnd;
        const qsizetype gapRightEnd = gapLeftEnd < leftCount ? qsizetype(matchOf(gapLeftEnd)) : rightCount;
        const qsizetype pairedCount = std::min(gapLeftEnd - leftIndex, gapRightEnd - rightIndex);
        for (qsizetype pair = 0; pair < pairedCount; ++pair, ++leftIndex, ++rightIndex)
            result.rows.append(makeRow(ZPDiffRow::Modified, leftIndex + 1, rightIndex + 1,
                                       left[leftIndex], right[rightIndex]));
        for (; leftIndex < gapLeftEnd; ++leftIndex)
            result.rows.append(makeRow(ZPDiffRow::Removed, leftIndex + 1, 0, left[leftIndex], QString()));
        for (; rightIndex < gapRightEnd; ++rightIndex)
            result.rows.append(makeRow(ZPDiffRow::Added, 0, rightIndex + 1, QString(), right[rightIndex]));
    }
    Q_ASSERT_X(result.rows.size() == rowCountOf(map, leftCount, rightCount), "ZPDiffEngine::compareLeftLines",
               "the rows built differ in number from the rows the map gives");
    countRows(result);
    return result;
}

ZPDiffResult ZPDiffEngine::compareLeftText(const QString &left, const QString &right)
{
    return compareLeftText(left, right, ZPAppSettings::shared()->lineOptions());
}

ZPDiffResult ZPDiffEngine::compareLeftText(const QString &left, const QString &right, const ZPLineOptions &options)
{
    return compareLeftLines(splitLines(left), splitLines(right), false, options);
}

QString ZPDiffEngine::kindTitle(qint64 kind)
{
    switch (kind) {
    case ZPDiffRow::Added: return QStringLiteral("Added");
    case ZPDiffRow::Removed: return QStringLiteral("Removed");
    case ZPDiffRow::Modified: return QStringLiteral("Modified");
    default: return QStringLiteral("Same");
    }
}

QString ZPDiffEngine::mergedTextFromResult(const ZPDiffResult &result, bool preferRight)
{
    QStringList lines;
    lines.reserve(result.rows.size());
    for (const ZPDiffRow &row : result.rows) {
        switch (row.kind) {
        case ZPDiffRow::Same: lines.append(preferRight ? row.rightText : row.leftText); break;
        case ZPDiffRow::Removed: lines.append(row.leftText); break;
        case ZPDiffRow::Added: lines.append(row.rightText); break;
        case ZPDiffRow::Modified: lines.append(preferRight ? row.rightText : row.leftText); break;
        default: break;
        }
    }
    return joinedLines(lines);
}

QString ZPDiffEngine::combinedTextFromResult(const ZPDiffResult &result)
{
    QStringList lines;
    lines.reserve(result.rows.size());
    for (const ZPDiffRow &row : result.rows) {
        switch (row.kind) {
        case ZPDiffRow::Same:
        case ZPDiffRow::Removed: lines.append(row.leftText); break;
        case ZPDiffRow::Added: lines.append(row.rightText); break;
        case ZPDiffRow::Modified:
            if (!row.leftText.isEmpty())
                lines.append(row.leftText);
            if (!row.rightText.isEmpty() && row.rightText != row.leftText)
                lines.append(row.rightText);
            break;
        default: break;
        }
    }
    return joinedLines(lines);
}
