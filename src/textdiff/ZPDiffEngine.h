#pragma once

#include "core/ZPLineOptions.h"
#include "textdiff/ZPDiffResult.h"
#include "textdiff/ZPIdAlignment.h"
#include "textdiff/ZPHighlightedText.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QPainter;

// Line alignment of two texts. Every operation is a pure function of its
// arguments and of the line options: the overloads without options read the
// ignore-whitespace and ignore-case settings once per call, the others take
// them as given. An alignment of more than 100,000 left lines looks them up
// on a second thread; everything else runs on the calling thread.
class ZPDiffEngine
{
public:
    // Above this many cells (left lines times right lines) the exact alignment
    // gives way to a shortest edit script found in memory linear in the input.
    static constexpr qint64 kMaxExactAlignmentCells = ZPIdAlignment::kMaxExactCells;

    // The comparison key of a line or token under the current settings.
    static QString normalizeLine(const QString &line);

    // The lines of a text without their line ends ("\r\n", "\r" or "\n").
    static QStringList splitLines(const QString &text);
    // The same, taking over the text's buffer when nothing else shares it.
    static QStringList splitLines(QString &&text);

    // An alignment map has one entry per left item: the index of the right item
    // matched to it, or -1. Matched indices strictly increase.
    static QList<qint64> lcsMapA(const QStringList &a, const QStringList &b);
    static QList<qint64> greedyMapA(const QStringList &a, const QStringList &b);

    static ZPDiffResult compareLeftLines(const QStringList &left, const QStringList &right, bool binary);
    static ZPDiffResult compareLeftText(const QString &left, const QString &right);

    static QString kindTitle(qint64 kind);

    // The same operations under the given line options.
    static QString normalizeLine(const QString &line, const ZPLineOptions &options);
    static QList<qint64> lcsMapA(const QStringList &a, const QStringList &b, const ZPLineOptions &options);
    // The same with the cell bound given, so both sides of it can be tried on small inputs.
    static QList<qint64> lcsMapA(const QStringList &a, const QStringList &b, const ZPLineOptions &options,
                                 qint64 maxExactCells);
    static QList<qint64> greedyMapA(const QStringList &a, const QStringList &b, const ZPLineOptions &options);
    static ZPDiffResult compareLeftLines(const QStringList &left, const QStringList &right, bool binary,
                                         const ZPLineOptions &options);
    static ZPDiffResult compareLeftText(const QString &left, const QString &right, const ZPLineOptions &options);

    // Both texts of a comparison as one: the merged text takes one line per row
    // (a modified row's right line when preferRight), and equal rows in the
    // form of the side it prefers, so lines that matched only by ignoring white
    // space or case keep the form of the file being written; the combined text
    // keeps both lines of a modified row.
    static QString mergedTextFromResult(const ZPDiffResult &result, bool preferRight);
    static QString combinedTextFromResult(const ZPDiffResult &result);

    // The runs of white space and of other characters that make up a line,
    // left to right, without gaps.
    static QList<ZPTextRange> tokenRangesInString(const QString &text);
    // One side of a row with its kind's background and, on a modified row,
    // the words without a counterpart on the other side marked; words are
    // keyed under the ignore-whitespace and ignore-case settings.
    static ZPHighlightedText highlightedText(const QString &own, const QString &other, bool isLeft, qint64 kind);

    // Writes the comparison as a PDF report on US Letter pages: the two paths
    // and the counts, then one table line per row. On failure *error gets the
    // message and nothing is written.
    static bool exportResult(const ZPDiffResult *result, const QString &leftPath, const QString &rightPath,
                             const QUrl &destination, QString *error);
    // Report cells: wrapped text in a rectangle of the page, in points from
    // its top-left corner, and the height it needs, 11 to 72 points.
    static void drawPDFString(QPainter &painter, const QString &text, const QFont &font, const QColor &color,
                              const QRectF &rect, Qt::Alignment alignment);
    static qreal pdfHeightForString(const QString &text, const QFont &font, qreal width);
    // Tabs as four blanks, line breaks as one blank.
    static QString singleLine(const QString &text);
};
