/*
 * Rebuilds a file's bytes from the rows of a comparison. Rows with a line on the destination side
 * copy that line from the stored bytes; the others encode the text of the opposite side.
 * LineAppender joins the lines and supplies line ends where a stored line has none. Any sign that
 * rows and bytes do not fit together gives no result instead of a partial one.
 */
#include "filecompare/ZPMergedBytes.h"

#include "textdiff/ZPDiffResult.h"
#include "textdiff/ZPLineBytes.h"

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

std::optional<ZPLineBytes::Encoding> lineBytesEncoding(ZPTextFileFormat::Encoding encoding)
{
    switch (encoding) {
    case ZPTextFileFormat::Encoding::Utf8:
    case ZPTextFileFormat::Encoding::Utf8WithMark: return ZPLineBytes::Encoding::Utf8;
    case ZPTextFileFormat::Encoding::Latin1: return ZPLineBytes::Encoding::Latin1;
    case ZPTextFileFormat::Encoding::Utf16LE:
    case ZPTextFileFormat::Encoding::Utf16BE: return std::nullopt;
    }
    return std::nullopt;
}

// Lines are appended one at a time; a line stored without a line end (the
// file's last) gets the file's line end once another line follows it.
class LineAppender
{
public:
    explicit LineAppender(QByteArray lineEnd) : m_lineEnd(std::move(lineEnd)) {}

    void append(QByteArrayView content, QByteArrayView end)
    {
        // With "\n" as line end, a stored last line "b" followed by a carried "c" gives "b\nc\n";
        // endWithoutLineEnd can then cut it to "b\nc".
        if (m_lastLineOpen)
            m_bytes += m_lineEnd;
        m_bytes += content;
        m_bytes += end;
        m_lastLineOpen = end.isEmpty();
    }
    // Drops the line end after the last line appended.
    void endWithoutLineEnd()
    {
        if (!m_lastLineOpen && m_bytes.endsWith(m_lineEnd))
            m_bytes.chop(m_lineEnd.size());
    }
    QByteArray &bytes() { return m_bytes; }
    const QByteArray &lineEnd() const { return m_lineEnd; }

private:
    QByteArray m_lineEnd;
    QByteArray m_bytes;
    bool m_lastLineOpen = false;
};

} // namespace

std::optional<QByteArray> ZPMergedBytes::mergedBytes(const ZPDiffResult &result, bool preferRight,
                                                     QByteArrayView destinationBytes, const ZPTextFileFormat &format)
{
    const std::optional<ZPLineBytes::Encoding> encoding = lineBytesEncoding(format.encoding);
    if (!encoding)
        return std::nullopt;
    const ZPLineBytes lines(destinationBytes, *encoding);
    const bool hasMark = format.encoding == ZPTextFileFormat::Encoding::Utf8WithMark;

    ZPTextFileFormat carriedFormat = format;
    // The appender adds the line ends and the mark is written once up front, so the encoder is
    // asked for neither.
    carriedFormat.endsWithLineEnd = false;
    if (hasMark)
        carriedFormat.encoding = ZPTextFileFormat::Encoding::Utf8;

    LineAppender appender(format.lineEnd.toLatin1());
    if (hasMark)
        appender.bytes() += kUtf8Mark;
    bool lastLineCarried = false;
    qsizetype ownLinesWritten = 0;
    for (const ZPDiffRow &row : result.rows) {
        const qint64 ownNumber = preferRight ? row.rightNumber : row.leftNumber;
        if (ownNumber > 0) {
            // Row numbers start at 1 and 0 means no line, while the byte index starts at 0.
            const qsizetype index = qsizetype(ownNumber - 1);
            if (index >= lines.lineCount())
                return std::nullopt;
            QByteArrayView stored = lines.lineWithEnd(index);
            const QByteArrayView end = lines.lineEnd(index);
            stored.chop(end.size());
            // The mark is already at the front of the output. Dropping it here avoids a second
            // one, and keeps it first even when a carried line comes before the file's own first
            // line.
            if (index == 0 && hasMark && stored.startsWith(kUtf8Mark))
                stored = stored.sliced(kUtf8Mark.size());
            appender.append(stored, end);
            ++ownLinesWritten;
            lastLineCarried = false;
            continue;
        }
        bool fellBackToUtf8 = false;
        // The destination side has no line in this row, so the text comes from the side that has a
        // number.
        const QString &carried = row.leftNumber > 0 ? row.leftText : row.rightText;
        const QByteArray encoded = carriedFormat.encode(carried, &fellBackToUtf8);
        if (fellBackToUtf8)
            return std::nullopt;
        appender.append(encoded, appender.lineEnd());
        lastLineCarried = true;
    }
    // Fewer or more own lines than the file holds means the rows were not made from these bytes.
    if (ownLinesWritten != lines.lineCount())
        return std::nullopt;
    // A last line of the file's own was copied with the end it had, so only a carried one needs
    // adjusting.
    if (lastLineCarried && !format.endsWithLineEnd)
        appender.endWithoutLineEnd();
    return appender.bytes();
}
