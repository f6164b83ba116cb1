/*
 * Tests how diff rows are measured and stacked for display: the widths derived from the view, the
 * height of a wrapped row, and the lookup from a y position back to a row. Most tests rebuild a
 * geometry from hand-made rows with the fixture's font and width, then compare its origins and
 * heights with values worked out from the line height. The static helpers for widths, wrapping and
 * display text are checked without a rebuild.
 */
#include "textdiff/ZPDiffRowGeometry.h"
#include "ui/ZPTheme.h"

#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// An empty text stands for a missing side and gets line number 0; a side with text gets line
// number 1.
ZPDiffRow row(qint64 kind, const QString &left, const QString &right)
{
    return ZPDiffRow{kind, left.isEmpty() ? 0 : 1, right.isEmpty() ? 0 : 1, left, right};
}

class DiffRowGeometry : public ::testing::Test
{
protected:
    QFont font = ZPTheme::monoFontOfSize(11);
    // Initialised from font, so font must stay declared above it: members are initialised in
    // declaration order.
    qreal lineHeight = ZPDiffRowGeometry::lineHeight(font);
    qreal width = 300;
};

TEST_F(DiffRowGeometry, widths_follow_the_gutters_and_insets)
{
    EXPECT_EQ(ZPDiffRowGeometry::laidOutWidth(10), 80);
    EXPECT_EQ(ZPDiffRowGeometry::laidOutWidth(1000.7), 1000);
    // Half of 1000 less 52 is 448; measuring then takes off another 26, giving 422. For 50 that
    // would leave 24, so the minimum of 40 applies.
    EXPECT_EQ(ZPDiffRowGeometry::columnTextWidth(1000), 448);
    EXPECT_EQ(ZPDiffRowGeometry::measuringWidth(448), 422);
    EXPECT_EQ(ZPDiffRowGeometry::measuringWidth(50), 40);
    EXPECT_GE(lineHeight, 14);
}

TEST_F(DiffRowGeometry, a_wrapped_side_makes_the_whole_row_taller_and_the_next_row_starts_where_it_ends)
{
    const QString longLine = QStringLiteral("word ").repeated(60);
    const QList<ZPDiffRow> rows{row(ZPDiffRow::Same, QStringLiteral("a"), QStringLiteral("a")),
                                row(ZPDiffRow::Modified, longLine, QStringLiteral("short")),
                                row(ZPDiffRow::Added, QString(), QStringLiteral("b")),
                                row(ZPDiffRow::Removed, QString(200, QLatin1Char('x')), QString())};
    ZPDiffRowGeometry geometry;
    geometry.rebuild(rows, font, width);
    ASSERT_EQ(geometry.rowCount(), 4);
    EXPECT_EQ(geometry.rowOrigin(0), ZPDiffRowGeometry::kTopInset);
    EXPECT_EQ(geometry.rowHeight(0), lineHeight + ZPDiffRowGeometry::kRowGap);
    const qreal wrapped = ZPDiffRowGeometry::wrappedHeightForText(longLine, width, font, lineHeight);
    EXPECT_GT(wrapped, 2 * lineHeight);
    // The short right side has no influence: the taller side sets the height of the row.
    EXPECT_EQ(geometry.rowHeight(1), wrapped + ZPDiffRowGeometry::kRowGap);
    // 200 characters without a space must still wrap, so breaking at word ends alone is not
    // enough.
    EXPECT_GT(geometry.rowHeight(3), lineHeight + ZPDiffRowGeometry::kRowGap);
    for (qsizetype i = 0; i + 1 < geometry.rowCount(); ++i)
        EXPECT_EQ(geometry.rowOrigin(i + 1), geometry.rowOrigin(i) + geometry.rowHeight(i)) << i;
    EXPECT_EQ(geometry.contentHeight(), geometry.rowOrigin(3) + geometry.rowHeight(3) + 5 + 8);
}

TEST_F(DiffRowGeometry, quick_measure_agrees_with_the_layout_around_the_wrap_limit)
{
    // Growing the text one character at a time catches a height that is off by one line just where
    // wrapping starts.
    for (int length = 1; length < 120; ++length) {
        const QString text(length, QLatin1Char('m'));
        QTextLayout layout(text, font);
        const int lines = ZPDiffRowGeometry::layoutLines(layout, width, lineHeight);
        ZPDiffRowGeometry geometry;
        geometry.rebuild({row(ZPDiffRow::Same, text, text)}, font, width);
        EXPECT_EQ(geometry.rowHeight(0), lines * lineHeight + ZPDiffRowGeometry::kRowGap) << length;
    }
}

TEST_F(DiffRowGeometry, no_rows_give_the_minimum_content_height_and_first_row_zero)
{
    ZPDiffRowGeometry geometry;
    geometry.rebuild({}, font, width);
    EXPECT_EQ(geometry.rowCount(), 0);
    EXPECT_EQ(geometry.contentHeight(), 40);
    // Without rows the answer is still 0, so a caller must check rowCount() before using it as an
    // index.
    EXPECT_EQ(geometry.firstRowIntersectingY(100), 0);
}

TEST_F(DiffRowGeometry, first_row_intersecting_is_the_first_whose_bottom_lies_below_y)
{
    QList<ZPDiffRow> rows(10, row(ZPDiffRow::Same, QStringLiteral("a"), QStringLiteral("a")));
    ZPDiffRowGeometry geometry;
    geometry.rebuild(rows, font, width);
    const qreal h = geometry.rowHeight(0);
    EXPECT_EQ(geometry.firstRowIntersectingY(0), 0);
    EXPECT_EQ(geometry.firstRowIntersectingY(5 + h - 0.5), 0);
    // A row's bottom edge belongs to the next row: half a pixel above it is still row 0, exactly
    // on it is row 1.
    EXPECT_EQ(geometry.firstRowIntersectingY(5 + h), 1);
    EXPECT_EQ(geometry.firstRowIntersectingY(5 + 9 * h + 1), 9);
    // One pixel below the last of the ten rows the lookup falls back to 0, not to row 9.
    EXPECT_EQ(geometry.firstRowIntersectingY(5 + 10 * h + 1), 0);
}

TEST_F(DiffRowGeometry, a_huge_line_is_shown_cut_with_a_note)
{
    const QString huge(ZPDiffRowGeometry::kMaxDisplayLength + 5, QLatin1Char('z'));
    const QString shown = ZPDiffRowGeometry::displayText(huge);
    EXPECT_TRUE(shown.startsWith(QString(ZPDiffRowGeometry::kMaxDisplayLength, QLatin1Char('z'))));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("(5 more characters)")));
    EXPECT_EQ(ZPDiffRowGeometry::displayText(QString()), QStringLiteral(" "));
}

} // namespace
