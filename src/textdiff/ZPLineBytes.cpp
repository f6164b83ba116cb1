#include "textdiff/ZPLineBytes.h"

namespace {

// U+2028 and U+2029 in UTF-8: E2 80 A8 and E2 80 A9.
constexpr qsizetype kSeparatorBytes = 3;

bool isUtf8SeparatorAt(QByteArrayView bytes, qsizetype index)
{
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
    const bool utf8 = encoding == Encoding::Utf8;
    const qsizetype size = bytes.size();
    qsizetype index = 0;
    qsizetype nextReport = kScanBlockBytes;
    while (index < size) {
        if (scanned && index >= nextReport) {
            scanned();
            nextReport = index + kScanBlockBytes;
        }
        const char byte = bytes[index];
        if (byte == '\n') {
            ++index;
        } else if (byte == '\r') {
            // A carriage return before a line feed or a separator ends one line, not two.
            ++index;
            if (index < size && bytes[index] == '\n')
                ++index;
            else if (utf8 && isUtf8SeparatorAt(bytes, index))
                index += kSeparatorBytes;
        } else if (utf8 && isUtf8SeparatorAt(bytes, index)) {
            index += kSeparatorBytes;
        } else {
            ++index;
            continue;
        }
        m_starts.append(index);
    }
    // The last line may lack a line end; the text's final line end makes no empty line.
    if (m_starts.last() != size)
        m_starts.append(size);
}

QByteArrayView ZPLineBytes::linesWithEnds(qsizetype first, qsizetype end) const
{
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
    if (m_encoding == Encoding::Utf8 && length >= kSeparatorBytes && isUtf8SeparatorAt(line, length - kSeparatorBytes))
        return line.last(length > kSeparatorBytes && line[length - kSeparatorBytes - 1] == '\r' ? kSeparatorBytes + 1
                                                                                              : kSeparatorBytes);
    return {};
}

bool ZPLineBytes::closesLine(qsizetype index) const
{
    return index == lineCount() - 1 || m_bytes[m_starts[index + 1] - 1] == '\n';
}
