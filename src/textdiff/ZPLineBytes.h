#pragma once

#include <QByteArrayView>
#include <QList>

#include <functional>

// Where each line of a text file lies in the file's bytes. The lines are cut
// where the decoded text has its line breaks once they are made one ("\r\n",
// "\r", "\n", and in UTF-8 also U+2028 and U+2029), so line i here is line i
// of the compared text, and a comparison's lines can be written back exactly
// as they were stored. Only offsets are kept: the bytes must outlive the index.
class ZPLineBytes
{
public:
    enum class Encoding { Utf8, Latin1 };

    // Called after each block of kScanBlockBytes scanned, so a caller can let
    // go of the pages it has read.
    using ScanProgress = std::function<void()>;
    static constexpr qsizetype kScanBlockBytes = 4 << 20;

    ZPLineBytes() = default;
    // expectedLineCount sizes the index up front.
    ZPLineBytes(QByteArrayView bytes, Encoding encoding, qsizetype expectedLineCount = 0,
                const ScanProgress &scanned = {});

    qsizetype lineCount() const { return m_starts.size() - 1; }
    // Lines [first, end) with their line ends, as stored; a byte-order mark
    // belongs to the first line.
    QByteArrayView linesWithEnds(qsizetype first, qsizetype end) const;
    QByteArrayView lineWithEnd(qsizetype index) const { return linesWithEnds(index, index + 1); }
    // The line end alone: empty for a last line without one.
    QByteArrayView lineEnd(qsizetype index) const;
    // Whether a tool that cuts lines at line feeds ends a line here too: the
    // line's end closes with a line feed, or it is the last line.
    bool closesLine(qsizetype index) const;

private:
    // Where the line that holds byte `from` ends, line end included.
    qsizetype nextLineStart(qsizetype from) const;

    QByteArrayView m_bytes;
    Encoding m_encoding = Encoding::Utf8;
    QList<qsizetype> m_starts{0};  // one per line and one past the last
};
