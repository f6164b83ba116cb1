#pragma once

#include "textdiff/ZPDiffRow.h"

#include <QFont>
#include <QList>
#include <QString>

#include <vector>

class QTextLayout;

// Where each row of a side-by-side comparison sits: its top edge and its
// height, the same on both sides, from the wrapped height of its taller side.
// Painting, hit testing and revealing read these caches and never lay out
// text to find a row. The text is measured with the same layout that paints
// it (layoutLines), so a row is always painted at its measured height.
class ZPDiffRowGeometry
{
public:
    static constexpr qreal kGutterWidth = 52;
    static constexpr qreal kMinimumWidth = 80;
    static constexpr qreal kMinimumTextWidth = 40;
    static constexpr qreal kHorizontalInset = 8;
    static constexpr qreal kLineMargin = 5;
    static constexpr qreal kRowGap = 6;
    static constexpr qreal kTopInset = 5;
    static constexpr qreal kBottomInset = 5;
    static constexpr qreal kSpaceBelowLastRow = 8;
    static constexpr qreal kMinimumContentHeight = 40;
    static constexpr qreal kMinimumLineHeight = 14;
    // A line longer than this is shown cut, with a note of how much is left
    // out: laying out a line of hundreds of megabytes would freeze the window.
    static constexpr qsizetype kMaxDisplayLength = 20'000;

    // The view's width for an available width, and a column's text width
    // for the view's width (below kMinimumTextWidth there is no layout).
    static qreal laidOutWidth(qreal availableWidth);
    static qreal columnTextWidth(qreal laidOutWidth);
    // The width lines wrap at inside a column of the given text width.
    static qreal measuringWidth(qreal columnTextWidth);
    // Where a column's text starts, from the column's left edge.
    static qreal textIndent() { return kHorizontalInset + kLineMargin; }

    static qreal lineHeight(const QFont &font);
    // What a row side shows: a blank for no text, a cut line for a huge one.
    static QString displayText(const QString &text);
    // Lays text out at the given width, its lines lineHeight apart from y 0;
    // returns the number of lines. Measuring and painting both use it.
    static int layoutLines(QTextLayout &layout, qreal width, qreal lineHeight);
    static qreal wrappedHeightForText(const QString &text, qreal width, const QFont &font, qreal lineHeight);

    void rebuild(const QList<ZPDiffRow> &rows, const QFont &font, qreal measuringWidth);
    void clear();

    qsizetype rowCount() const { return qsizetype(m_origins.size()); }
    qreal rowOrigin(qsizetype row) const { return m_origins[size_t(row)]; }
    qreal rowHeight(qsizetype row) const { return m_heights[size_t(row)]; }
    qreal contentHeight() const { return m_contentHeight; }
    qreal appliedMeasuringWidth() const { return m_measuringWidth; }
    qreal appliedLineHeight() const { return m_lineHeight; }
    // The first row whose bottom lies below y; 0 when there is none.
    qsizetype firstRowIntersectingY(qreal y) const;

private:
    std::vector<double> m_origins;
    std::vector<double> m_heights;
    qreal m_contentHeight = kMinimumContentHeight;
    qreal m_measuringWidth = 0;
    qreal m_lineHeight = kMinimumLineHeight;
};
