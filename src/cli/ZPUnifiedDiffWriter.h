#pragma once

#include "textdiff/ZPDiffResult.h"

#include <QByteArray>
#include <QString>

// Renders the differences of a comparison in the unified style: a header
// naming both files, then hunks with their line ranges and a few lines of
// context; a modified row is its left line removed and its right line added.
class ZPUnifiedDiffWriter
{
public:
    static constexpr qsizetype kContextRows = 3;

    ZPUnifiedDiffWriter(const QString &leftLabel, const QString &rightLabel, bool useColour);

    // Nothing for a result without differences.
    QByteArray render(const ZPDiffResult &result) const;

private:
    struct Hunk {
        qsizetype firstRow;
        qsizetype endRow;  // one past the last row
    };

    QList<Hunk> hunksOf(const ZPDiffResult &result) const;
    void appendHunk(QByteArray &out, const ZPDiffResult &result, const Hunk &hunk,
                    qint64 leftLinesBefore, qint64 rightLinesBefore) const;
    void appendLine(QByteArray &out, char marker, const QString &text) const;
    static QByteArray range(qint64 linesBefore, qint64 count);

    QString m_leftLabel;
    QString m_rightLabel;
    bool m_useColour;
};
