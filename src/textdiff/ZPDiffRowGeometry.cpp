/*
 * Computes where the rows of a side-by-side view lie and finds a row from a vertical position.
 * rebuild measures both texts of a row at one wrapping width, keeps the taller and stacks the rows
 * downward into two parallel arrays of tops and heights. As the tops only increase, the lookup can
 * use a binary search. The width functions form a chain, from available width to view width to
 * column width to the wrapping width given to rebuild.
 */
#include "textdiff/ZPDiffRowGeometry.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Lines of printable ASCII in a fixed-pitch font are as wide as their length
// times one advance. One advance of slack keeps rounding from ever calling a
// line short when the layout would wrap it; lines near the limit are laid out.
bool fitsWithoutLayout(const QString &text, qreal width, qreal advance)
{
    // With an advance of 8 and a width of 422, 51 characters pass because 52 * 8 = 416, while 52
    // need 424 and go to the layout.
    if (qreal(text.size() + 1) * advance > width)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

} // namespace

qreal ZPDiffRowGeometry::laidOutWidth(qreal availableWidth)
{
    return std::max(kMinimumWidth, std::floor(availableWidth));
}

qreal ZPDiffRowGeometry::columnTextWidth(qreal laidOutWidth)
{
    return std::floor((laidOutWidth - 2 * kGutterWidth) * 0.5);
}

// A view of 1000 gives columns of (1000 - 104) / 2 = 448, and lines then wrap at 448 - 16 - 10 =
// 422.
qreal ZPDiffRowGeometry::measuringWidth(qreal columnTextWidth)
{
    return std::max(kMinimumTextWidth, columnTextWidth - 2 * kHorizontalInset - 2 * kLineMargin);
}

qreal ZPDiffRowGeometry::lineHeight(const QFont &font)
{
    return std::max(kMinimumLineHeight, std::ceil(QFontMetricsF(font).lineSpacing()));
}

QString ZPDiffRowGeometry::displayText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral(" ");
    if (text.size() <= kMaxDisplayLength)
        return text;
    const qsizetype omitted = text.size() - kMaxDisplayLength;
    return text.left(kMaxDisplayLength)
           + QStringLiteral(" … (%1 more characters)").arg(QLocale().toString(qint64(omitted)));
}

int ZPDiffRowGeometry::layoutLines(QTextLayout &layout, qreal width, qreal lineHeight)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines are placed by the given height and not by the font's own, so the total is exactly
        // count times lineHeight, as wrappedHeightForText assumes.
        line.setPosition(QPointF(0, count * lineHeight));
        ++count;
    }
    layout.endLayout();
    return std::max(count, 1);
}

qreal ZPDiffRowGeometry::wrappedHeightForText(const QString &text, qreal width, const QFont &font, qreal lineHeight)
{
    if (text.isEmpty())
        return lineHeight;
    const QFontMetricsF metrics(font);
    if (fitsWithoutLayout(text, width, metrics.horizontalAdvance(QLatin1Char('M'))))
        return lineHeight;
    QTextLayout layout(text, font);
    return std::max(lineHeight, layoutLines(layout, width, lineHeight) * lineHeight);
}

void ZPDiffRowGeometry::rebuild(const QList<ZPDiffRow> &rows, const QFont &font, qreal measuringWidth)
{
    m_measuringWidth = measuringWidth;
    m_lineHeight = lineHeight(font);
    m_origins.resize(size_t(rows.size()));
    m_heights.resize(size_t(rows.size()));
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    const auto sideHeight = [&](const QString &text) {
        if (text.isEmpty() || fitsWithoutLayout(text, measuringWidth, advance))
            return m_lineHeight;
        return wrappedHeightForText(displayText(text), measuringWidth, font, m_lineHeight);
    };
    qreal y = kTopInset;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ZPDiffRow &row = rows.at(i);
        // The gap belongs to the row's height, so rows touch and no position between two of them
        // is left without a row. Single lines of height 14 give heights of 20 and tops at 5, 25
        // and 45.
        const qreal height = std::max(sideHeight(row.leftText), sideHeight(row.rightText)) + kRowGap;
        m_origins[size_t(i)] = y;
        m_heights[size_t(i)] = height;
        y += height;
    }
    m_contentHeight = std::max(kMinimumContentHeight, y + kBottomInset + kSpaceBelowLastRow);
}

void ZPDiffRowGeometry::clear()
{
    m_origins.clear();
    m_heights.clear();
    m_contentHeight = kMinimumContentHeight;
}

qsizetype ZPDiffRowGeometry::firstRowIntersectingY(qreal y) const
{
    if (m_origins.empty())
        return 0;
    // Finds the first row whose bottom is greater than y. With tops 5, 25, 45 and heights of 20, y
    // = 25 skips row 0, which ends there, and yields row 1.
    qsizetype low = 0;
    qsizetype high = rowCount();
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (m_origins[size_t(mid)] + m_heights[size_t(mid)] > y)
            high = mid;
        else
            low = mid + 1;
    }
    return low < rowCount() ? low : 0;
}
