#pragma once

#include <QList>
#include <QString>

// A span of a line in UTF-16 code units.
struct ZPTextRange {
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const ZPTextRange &, const ZPTextRange &) = default;
};

// The palette colours of a compared line, by name. The view that paints the
// line takes their values from the theme, so the engine holds no colours.
enum class ZPDiffColor {
    DiffSame,
    DiffAdded,
    DiffRemoved,
    DiffModified,
    DiffTokenSame,
    DiffTokenChangedLeft,
    DiffTokenChangedRight,
};

// A background colour over a span of a line.
struct ZPHighlightRange {
    qsizetype start = 0;
    qsizetype length = 0;
    ZPDiffColor background = ZPDiffColor::DiffSame;
};

// One side of a row as the difference view paints it: the text and the
// backgrounds over it, in the view's font and text colour. Later backgrounds
// paint over earlier ones, so the line background comes first and word
// colours after it.
struct ZPHighlightedText {
    QString text;
    QList<ZPHighlightRange> backgrounds;
};
