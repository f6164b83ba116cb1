/*
 * Drives the two-column diff view with results from the real diff engine and checks its colours,
 * row geometry, rewrapping, selection, copying and search. Each test gets a fresh view, shown and
 * active, and usually calls displayResult() before it asks about rows, since layout and selection
 * work on the displayed result. Row indexes start at 0 and are shared by both sides, so a line
 * present on one side still takes up a row on the other.
 */
#include "filecompare/ZPDiffCompareView.h"
#include "textdiff/ZPDiffEngine.h"
#include "ui/ZPTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const ZPDiffResult> resultOf(const QString &left, const QString &right)
{
    return std::make_shared<const ZPDiffResult>(ZPDiffEngine::compareLeftText(left, right));
}

// Holds the view under test and brings it on screen before a test body starts.
class DiffCompareView : public ::testing::Test
{
protected:
    DiffCompareView()
    {
        view.resize(900, 400);
        view.show();
        view.activateWindow();
        // Key presses and resizing need a live window, and activation arrives through the event
        // loop, so the constructor waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    ZPDiffCompareView view;
};

// A side that has no line in a row gets the plain content background and no marker, so an added
// row is coloured on the right and a removed one on the left. The texts and line numbers are the
// same in each case, which leaves the kind and the side to decide the outcome.
TEST_F(DiffCompareView, backgrounds_and_gutter_markers_follow_the_row_kind_and_side)
{
    struct Case {
        qint64 kind;
        QColor left;
        QColor right;
        QString leftMarker;
        QString rightMarker;
    };
    const QList<Case> cases{
        {ZPDiffRow::Same, ZPTheme::diffSame(), ZPTheme::diffSame(), QString(), QString()},
        {ZPDiffRow::Added, ZPTheme::contentBackground(), ZPTheme::diffAdded(), QString(), QStringLiteral("+")},
        {ZPDiffRow::Removed, ZPTheme::diffRemoved(), ZPTheme::contentBackground(), QStringLiteral("\u2212"), QString()},
        {ZPDiffRow::Modified, ZPTheme::diffModified(), ZPTheme::diffModified(), QStringLiteral("~"), QStringLiteral("~")},
    };
    for (const Case &testCase : cases) {
        const ZPDiffRow row{testCase.kind, 1, 1, QStringLiteral("a"), QStringLiteral("b")};
        EXPECT_EQ(ZPDiffCompareView::backgroundForItem(row, true), testCase.left) << testCase.kind;
        EXPECT_EQ(ZPDiffCompareView::backgroundForItem(row, false), testCase.right) << testCase.kind;
        EXPECT_EQ(ZPDiffCompareView::gutterMarker(row, true), testCase.leftMarker) << testCase.kind;
        EXPECT_EQ(ZPDiffCompareView::gutterMarker(row, false), testCase.rightMarker) << testCase.kind;
    }
}

TEST_F(DiffCompareView, painting_fills_each_band_with_its_side_colour)
{
    view.displayResult(resultOf(QStringLiteral("same\n"), QStringLiteral("same\nadded\n")));
    // A new QImage has undefined pixels, so the colours read below must come from the painting
    // itself.
    QImage image(view.viewport()->size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    view.paintVisible(painter, image.rect());
    painter.end();
    const QRectF left = view.rowRectAtIndex(1, true);
    const QRectF right = view.rowRectAtIndex(1, false);
    // Two pixels in from the bottom right corner is inside the band but away from the short text
    // at its start. Row 1 exists on the right alone, so the left shows the content background.
    EXPECT_EQ(image.pixel(int(left.right()) - 2, int(left.bottom()) - 2), ZPTheme::contentBackground().rgb());
    EXPECT_EQ(image.pixel(int(right.right()) - 2, int(right.bottom()) - 2), ZPTheme::diffAdded().rgb());
}

TEST_F(DiffCompareView, an_empty_result_has_no_rows_and_the_minimum_height)
{
    view.displayResult(resultOf(QString(), QString()));
    EXPECT_EQ(view.geometry().rowCount(), 0);
    // The height does not fall to 0 without rows. 40 fits easily in the 400-pixel view, so there
    // is nothing to scroll.
    EXPECT_EQ(view.geometry().contentHeight(), 40);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST_F(DiffCompareView, a_long_line_on_one_side_makes_the_row_taller_on_both)
{
    // The middle line has 880 characters on the left and 5 on the right. The row takes the height
    // of the taller side, which keeps both columns level, and the next row starts exactly where it
    // ends.
    view.displayResult(resultOf(QStringLiteral("a\n") + QStringLiteral("long words ").repeated(80) + "\nz\n",
                                QStringLiteral("a\nshort\nz\n")));
    const QRectF left = view.rowRectAtIndex(1, true);
    const QRectF right = view.rowRectAtIndex(1, false);
    EXPECT_GT(left.height(), 3 * view.geometry().rowHeight(0));
    EXPECT_EQ(left.top(), right.top());
    EXPECT_EQ(left.height(), right.height());
    EXPECT_EQ(view.rowRectAtIndex(2, false).top(), right.bottom());
}

TEST_F(DiffCompareView, small_width_changes_keep_the_wrap_and_larger_ones_rewrap_after_a_pause)
{
    view.displayResult(resultOf(QStringLiteral("x ").repeated(300), QStringLiteral("y\n")));
    const qreal measured = view.geometry().appliedMeasuringWidth();
    view.resize(view.width() + 5, view.height());
    EXPECT_FALSE(view.isRewrapPending());
    // The applied width is still the one measured first, so the difference is now 25 and no longer
    // 5, enough to ask for a new wrap.
    view.resize(view.width() + 20, view.height());
    EXPECT_TRUE(view.isRewrapPending());
    // The old wrap stays in force while the request waits. The wait below runs the event loop,
    // without which the delayed rewrap could not happen.
    EXPECT_EQ(view.geometry().appliedMeasuringWidth(), measured);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !view.isRewrapPending(); }, 2000));
    EXPECT_GT(view.geometry().appliedMeasuringWidth(), measured);
}

TEST_F(DiffCompareView, a_width_too_narrow_for_text_changes_nothing)
{
    view.displayResult(resultOf(QStringLiteral("a\n"), QStringLiteral("b\n")));
    const qreal width = view.appliedWidth();
    // The call returns with the earlier layout intact, so a width of 150 leaves the applied width
    // as it was.
    view.layoutForWidth(150);
    EXPECT_EQ(view.appliedWidth(), width);
}

TEST_F(DiffCompareView, revealing_selects_the_row_and_copy_puts_its_text_on_the_clipboard)
{
    view.displayResult(resultOf(QStringLiteral("a\nb\n"), QStringLiteral("a\n")));
    // Row 1 is the removed line "b", which has text on the left alone, and the selection ends up
    // on that side.
    view.revealDiffRow(1, false);
    EXPECT_TRUE(view.selectionIsLeft());
    EXPECT_EQ(view.lastRevealedRow(), 1);
    EXPECT_EQ(view.selectedDiffRow(), 1);
    QTest::keySequence(&view, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("b"));
    // The result has rows 0 and 1. An index past the end is ignored and the last revealed row
    // stays.
    view.revealDiffRow(7, true);
    EXPECT_EQ(view.lastRevealedRow(), 1);
}

TEST_F(DiffCompareView, a_click_below_the_last_row_selects_in_the_last_row)
{
    view.displayResult(resultOf(QStringLiteral("a\nb\nc\n"), QStringLiteral("a\nb\nc\n")));
    // Three short rows end well above this point, so the click meets no row and goes to the
    // nearest one, index 2. The x of 200 is in the left column of a 900-pixel view.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(200, view.viewport()->height() - 5));
    EXPECT_EQ(view.selectedDiffRow(), 2);
}

TEST_F(DiffCompareView, search_ignores_case_looks_left_first_and_always_starts_at_the_top)
{
    view.displayResult(resultOf(QStringLiteral("alpha\n"), QStringLiteral("alpha\nWORD\n")));
    // An empty query counts as not found instead of matching everywhere.
    EXPECT_FALSE(view.findAndRevealQuery(QString()));
    EXPECT_TRUE(view.findAndRevealQuery(QStringLiteral("word")));
    EXPECT_FALSE(view.selectionIsLeft());
    EXPECT_EQ(view.selectedText(), QStringLiteral("WORD"));
    // Repeating the query finds row 1 again: a search that went on from the current match would
    // have nothing left to find.
    EXPECT_TRUE(view.findAndRevealQuery(QStringLiteral("word")));
    EXPECT_EQ(view.lastRevealedRow(), 1);
    // A failed search does not move the view or forget the last revealed row.
    EXPECT_FALSE(view.findAndRevealQuery(QStringLiteral("absent")));
    EXPECT_EQ(view.lastRevealedRow(), 1);
}

} // namespace
