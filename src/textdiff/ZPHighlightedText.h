#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// A span of a line in UTF-16 code units.
struct ZPTextRange {
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const ZPTextRange &, const ZPTextRange &) = default;
};

// A background colour over a span of a line.
struct ZPHighlightRange {
    qsizetype start = 0;
    qsizetype length = 0;
    QColor background;
};

// One side of a row as the difference view paints it: the text in its font
// and colour, and the backgrounds over it. Later backgrounds paint over
// earlier ones, so the line background comes first and word colours after it.
struct ZPHighlightedText {
    QString text;
    QFont font;
    QColor foreground;
    QList<ZPHighlightRange> backgrounds;
};
