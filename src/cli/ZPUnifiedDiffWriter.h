#pragma once

#include "textdiff/ZPDiffResult.h"
#include "textdiff/ZPLineBytes.h"
#include "clifront/ZPPatchFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Renders the differences of a comparison as a patch in the unified style:
// GNU header lines (name, tab, timestamp), then hunks with their line ranges
// and three lines of context. Lines are printed as they are stored, line ends
// and encoding included, and a last line without a line end is followed by
// "\ No newline at end of file", so the patch program turns the left file into
// the right one byte for byte. Hunks count lines as that program does, cut at
// line feeds: compared lines that share one such line travel together.
// Output goes to the sink in blocks as it is produced.
class ZPUnifiedDiffWriter
{
public:
    static constexpr qsizetype kContextLines = ZPPatchFormat::kContextLines;

    using Sink = std::function<void(const QByteArray &block)>;

    struct Side {
        QByteArray name;       // the file as the user named it
        QString readAs;        // "HTML" when the lines are a document's text; empty for the file's own lines
        QByteArray timestamp;  // "2026-01-02 03:04:05.123456789 +0000"
        const ZPLineBytes *lines;
        // Called now and then when the bytes read so far are not needed
        // again soon, so mapped pages can be given back; may be empty.
        std::function<void()> releaseBytes;
    };

    // byteExact: rows whose texts match but whose stored bytes differ are
    // printed as changes (without it, such rows are context, as under the
    // ignore options, where equal means equal once normalised).
    ZPUnifiedDiffWriter(Side left, Side right, bool byteExact, bool useColour, Sink sink);

    // Writes nothing when no line differs.
    void write(const ZPDiffResult &result);

    // The name quoted as GNU diff quotes it: in double quotes with C escapes
    // (octal for bytes outside printable ASCII) when it holds a blank, a
    // quote, a backslash or such a byte; as it is otherwise.
    static QByteArray quotedName(const QByteArray &name);

private:
    // A run of changed lines: compared lines [first, end) of each side, and
    // the same lines as the patch program counts them, cut at line feeds.
    struct Change {
        qsizetype leftFirst;
        qsizetype leftEnd;
        qsizetype rightFirst;
        qsizetype rightEnd;
        qsizetype leftPatchFirst;
        qsizetype leftPatchEnd;
        qsizetype rightPatchFirst;
        qsizetype rightPatchEnd;
    };
    struct Changes {
        QList<Change> list;
        qsizetype leftPatchLineCount = 0;
    };

    Changes changesOf(const ZPDiffResult &result) const;
    bool rowDiffers(const ZPDiffRow &row) const;
    // The compared left line that starts the patch line `count` patch lines
    // before (or after) the one that starts at left line `from`.
    qsizetype stepBack(qsizetype from, qsizetype count) const;
    qsizetype stepForward(qsizetype from, qsizetype count) const;
    void writeHeader();
    QByteArray headerLine(const char *marker, const Side &side) const;
    // Writes changes [first, end) as one hunk with their context.
    void writeHunk(const Changes &changes, qsizetype first, qsizetype end);
    void writeColouredLine(const char *colour, QByteArrayView line);
    void writeLines(char marker, QByteArrayView bytes);
    void writeLine(char marker, QByteArrayView line, bool endsWithLineFeed);
    void flushIfFull();
    void flush();
    void releaseBytes() const;
    static QByteArray range(qsizetype linesBefore, qsizetype count);

    Side m_left;
    Side m_right;
    bool m_byteExact;
    bool m_useColour;
    Sink m_sink;
    QByteArray m_pending;
};
