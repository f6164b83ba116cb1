#pragma once

#include "textdiff/ZPDiffResult.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <functional>

// Renders the differences of a comparison in the unified style: a header
// naming both files, then hunks with their line ranges and a few lines of
// context; a modified row is its left line removed and its right line added,
// and a run of changed rows prints all its removed lines before its added ones.
// Output goes to the sink in blocks as it is produced.
class ZPUnifiedDiffWriter
{
public:
    static constexpr qsizetype kContextRows = 3;

    using Sink = std::function<void(const QByteArray &block)>;

    ZPUnifiedDiffWriter(const QString &leftLabel, const QString &rightLabel, bool useColour, Sink sink);

    // Writes nothing for a result without differences.
    void write(const ZPDiffResult &result);

private:
    struct Hunk {
        qsizetype firstRow;
        qsizetype endRow;  // one past the last row
    };

    static QList<Hunk> hunksOf(const ZPDiffResult &result);
    void writeHunk(const ZPDiffResult &result, const Hunk &hunk, qint64 leftLinesBefore, qint64 rightLinesBefore);
    // Writes the run of changed rows that starts at firstRow; returns the row after it.
    qsizetype writeChangeRun(const ZPDiffResult &result, qsizetype firstRow, qsizetype endRow);
    void writeLine(char marker, const QString &text);
    void append(QByteArrayView bytes);
    void flushIfFull();
    void flush();
    static QByteArray range(qint64 linesBefore, qint64 count);

    QString m_leftLabel;
    QString m_rightLabel;
    bool m_useColour;
    Sink m_sink;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QByteArray m_pending;
};
