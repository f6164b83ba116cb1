#pragma once

#include "core/ZPLineOptions.h"
#include "textdiff/ZPDiffResult.h"

#include <QList>
#include <QString>
#include <QStringList>

// Line alignment of two texts. Every operation is a pure function of its
// arguments and of the line options: the overloads without options read the
// ignore-whitespace and ignore-case settings once per call, the others take
// them as given. An alignment of more than 100,000 left lines looks them up
// on a second thread; everything else runs on the calling thread.
class ZPDiffEngine
{
public:
    // Above this many cells (left lines times right lines) the exact alignment
    // gives way to the greedy one, which keeps the cost of huge inputs near linear.
    static constexpr qint64 kMaxExactAlignmentCells = 64'000'000;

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
    static QList<qint64> greedyMapA(const QStringList &a, const QStringList &b, const ZPLineOptions &options);
    static ZPDiffResult compareLeftLines(const QStringList &left, const QStringList &right, bool binary,
                                         const ZPLineOptions &options);
    static ZPDiffResult compareLeftText(const QString &left, const QString &right, const ZPLineOptions &options);

    // Both texts of a comparison as one: the merged text takes one line per row
    // (a modified row's right line when preferRight), the combined text keeps
    // both lines of a modified row.
    static QString mergedTextFromResult(const ZPDiffResult &result, bool preferRight);
    static QString combinedTextFromResult(const ZPDiffResult &result);
};
