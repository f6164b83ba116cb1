/*
 * Cuts a byte buffer into lines by keeping the offset where each line starts and one offset past
 * the last. The constructor steps through the bytes with nextLineStart() to fill m_starts, and the
 * accessors slice m_bytes between entries without copying. lineEnd() recognises the line end again
 * from a line's last bytes, so its cases must agree with those of nextLineStart().
 */
#include "textdiff/ZPLineBytes.h"

#include <cstring>

namespace {

// U+2028 and U+2029 in UTF-8: E2 80 A8 and E2 80 A9.
constexpr qsizetype kSeparatorBytes = 3;

bool isUtf8SeparatorAt(QByteArrayView bytes, qsizetype index)
{
    // The size test comes first because callers may pass an index at or near the end, as after a
    // carriage return that is the last byte.
    return index + kSeparatorBytes <= bytes.size() && bytes[index] == '\xE2' && bytes[index + 1] == '\x80'
        && (bytes[index + 2] == '\xA8' || bytes[index + 2] == '\xA9');
}

} // namespace

ZPLineBytes::ZPLineBytes(QByteArrayView bytes, Encoding encoding, qsizetype expectedLineCount,
                         const ScanProgress &scanned)
    : m_bytes(bytes)
    , m_encoding(encoding)
{
    m_starts.reserve(expectedLineCount + 1);
    const qsizetype size = bytes.size();
    qsizetype index = 0;
    qsizetype nextReport = kScanBlockBytes;
    while (index < size) {
        // Tested between lines, so a line longer than a block delays the call until that line
        // ends.
        if (scanned && index >= nextReport) {
            scanned();
            nextReport = index + kScanBlockBytes;
        }
        index = nextLineStart(index);
        m_starts.append(index);
    }
    // The text's final line end makes no empty line after it.
    if (m_starts.last() != size)
        m_starts.append(size);
}

qsizetype ZPLineBytes::nextLineStart(qsizetype from) const
{
    // Line feeds are found with memchr; the rarer carriage returns and
    // separators are looked for only before the next line feed.
    const char *const data = m_bytes.data();
    const qsizetype size = m_bytes.size();
    // Gives end when the byte is absent, so "less than the bound" means found. For "ab\r\ncd" from
    // 0, lineFeed is 3 and carriageReturn 2; the byte after the return is the line feed, so the
    // next line starts at 4.
    const auto find = [&](char byte, qsizetype begin, qsizetype end) {
        const void *found = std::memchr(data + begin, byte, size_t(end - begin));
        return found ? static_cast<const char *>(found) - data : end;
    };
    const qsizetype lineFeed = find('\n', from, size);
    const qsizetype carriageReturn = find('\r', from, lineFeed);
    qsizetype separator = carriageReturn;
    if (m_encoding == Encoding::Utf8) {
        // E2 also leads other characters, such as the euro sign (E2 82 AC), so a hit counts only
        // when all three bytes fit.
        for (qsizetype lead = find('\xE2', from, carriageReturn); lead < carriageReturn;
             lead = find('\xE2', lead + 1, carriageReturn)) {
            if (isUtf8SeparatorAt(m_bytes, lead)) {
                separator = lead;
                break;
            }
        }
    }
    if (separator < carriageReturn)
        return separator + kSeparatorBytes;
    if (carriageReturn < lineFeed) {
        // A carriage return before a line feed or a separator ends one line, not two.
        const qsizetype next = carriageReturn + 1;
        if (next < size && data[next] == '\n')
            return next + 1;
        if (m_encoding == Encoding::Utf8 && isUtf8SeparatorAt(m_bytes, next))
            return next + kSeparatorBytes;
        return next;
    }
    return lineFeed < size ? lineFeed + 1 : size;
}

QByteArrayView ZPLineBytes::linesWithEnds(qsizetype first, qsizetype end) const
{
    // The extra last offset lets end equal lineCount(); first equal to end gives an empty view.
    return m_bytes.sliced(m_starts[first], m_starts[end] - m_starts[first]);
}

QByteArrayView ZPLineBytes::lineEnd(qsizetype index) const
{
    const QByteArrayView line = lineWithEnd(index);
    const qsizetype length = line.size();
    if (line.endsWith('\n'))
        return line.last(length >= 2 && line[length - 2] == '\r' ? 2 : 1);
    if (line.endsWith('\r'))
        return line.last(1);
    // In Latin-1 these three bytes are ordinary characters, hence the encoding test.
    if (m_encoding == Encoding::Utf8 && length >= kSeparatorBytes && isUtf8SeparatorAt(line, length - kSeparatorBytes))
        return line.last(length > kSeparatorBytes && line[length - kSeparatorBytes - 1] == '\r' ? kSeparatorBytes + 1
                                                                                              : kSeparatorBytes);
    return {};
}

bool ZPLineBytes::closesLine(qsizetype index) const
{
    return index == lineCount() - 1 || m_bytes[m_starts[index + 1] - 1] == '\n';
}
