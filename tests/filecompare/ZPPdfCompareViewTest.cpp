/*
 * Runs PDF comparisons through the full controller and checks the page list, footer counts, info
 * panel, error texts and previews. The controller hands a pair to the PDF host, which gives each
 * row a kind: 0 for same, 1 for a page only on the right, 2 for a page only on the left and 3 for
 * modified. Footer labels use the same numbers to count pages and to jump between them. Pairing
 * and preview drawing finish at different times, so tests wait for the controller first and for
 * the renderer only when they look at images.
 */
#include "ZPFileCompareTestSupport.h"
#include "ZPPdfTestFiles.h"

#include "filecompare/ZPFileInfoPanel.h"
#include "filecompare/ZPFooterJumpLabel.h"
#include "filecompare/ZPPDPagePairView.h"
#include "filecompare/ZPPdfCompareHost.h"
#include "filecompare/ZPPdfPageListView.h"
#include "filecompare/ZPPdfPreviewRenderer.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"
#include "ui/ZPTheme.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Mode = ZPFileCompareViewController::Mode;

// Keeps a visible window of fixed size, since the rows in view and the size of their previews
// depend on it.
class PdfCompare : public ::testing::Test
{
protected:
    PdfCompare()
    {
        controller.resize(1400, 900);
        controller.show();
    }

    // Also insists on the Pdf mode, so a test that expects to end elsewhere has to call
    // compareLeftURL itself.
    void compare(const QString &left, const QString &right)
    {
        controller.compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right));
        ASSERT_TRUE(waitForIdle(controller));
        ASSERT_EQ(controller.mode(), Mode::Pdf);
    }

    QString pdf(const QString &name, const QList<ZPPdfTestPage> &pages) { return writeTestPdf(tree.path(name), pages); }
    ZPPdfCompareHost *host() const { return controller.pdfHost(); }
    ZPPdfPageListView *list() const { return host()->pageList(); }
    QString footer(qint64 kind) const { return controller.footerLabel(kind)->text(); }

    QString infoValue(const QString &label, bool left) const
    {
        for (const ZPInfoEntry &entry : controller.infoPanel()->entries()) {
            if (entry.label == label)
                return left ? entry.left : entry.right;
        }
        return QString();
    }

    // Spins the event loop until the renderer has nothing left to do, for at most ten seconds. An
    // idle controller does not imply this.
    bool waitForPreviews() const
    {
        return QTest::qWaitFor([this] { return list()->renderer()->isIdle(); }, 10000);
    }

    ZPScopedSettings settings;
    ZPTempTree tree;
    ZPFileCompareViewController controller;
};

TEST_F(PdfCompare, two_copies_are_all_same_with_nothing_to_jump_to)
{
    const QList<ZPPdfTestPage> pages = numberedPages(3);
    compare(pdf("a.pdf", pages), pdf("b.pdf", pages));
    EXPECT_EQ(controller.visibleComparisonView(), host());
    EXPECT_EQ(host()->pdfPageKinds(), (QList<qint64>{0, 0, 0}));
    EXPECT_EQ(footer(1), "0 added");
    EXPECT_EQ(footer(2), "0 removed");
    EXPECT_EQ(footer(3), "0 modified");
    // With a count of zero a label offers no jump and no tooltip, and a jump asked for directly
    // must leave the selection at -1, which means no row.
    for (qint64 kind : {1, 2, 3}) {
        EXPECT_FALSE(controller.footerLabel(kind)->jumpEnabled());
        EXPECT_TRUE(controller.footerLabel(kind)->toolTip().isEmpty());
        controller.jumpToNextPDFKind(kind);
    }
    EXPECT_EQ(list()->selectedRow(), -1);
    EXPECT_EQ(infoValue("Encoding", true), "PDF · 3 pages");
    EXPECT_EQ(infoValue("Encoding", false), "PDF · 3 pages");
    EXPECT_TRUE(host()->problemText().isEmpty());
}

TEST_F(PdfCompare, added_pages_show_no_page_on_the_left_and_count_in_the_footer)
{
    compare(pdf("three.pdf", numberedPages(3)), pdf("five.pdf", numberedPages(5)));
    EXPECT_EQ(host()->pdfPageKinds(), (QList<qint64>{0, 0, 0, 1, 1}));
    EXPECT_EQ(footer(1), "2 added");
    EXPECT_TRUE(controller.footerLabel(1)->jumpEnabled());
    EXPECT_EQ(controller.footerLabel(1)->toolTip(), "Click to jump to the next added page");
    EXPECT_FALSE(controller.footerLabel(2)->jumpEnabled());
    EXPECT_EQ(infoValue("Encoding", true), "PDF · 3 pages");
    EXPECT_EQ(infoValue("Encoding", false), "PDF · 5 pages");

    // Rows count from 0 and pages from 1, so row 3 is page 4, the first page that the three-page
    // file lacks.
    const ZPPDPagePairView added = list()->pairViewForRow(3);
    EXPECT_EQ(added.caption(true), "—");
    EXPECT_EQ(added.placeholder(true), "No page");
    EXPECT_EQ(added.caption(false), "Page 4");
    EXPECT_TRUE(added.placeholder(false).isEmpty());
    // Only the side that has the page is tinted; the empty side keeps the plain card colour.
    EXPECT_EQ(added.cardColor(true), ZPTheme::cardBackground());
    EXPECT_EQ(added.cardColor(false), ZPTheme::diffAdded());
    const ZPPDPagePairView same = list()->pairViewForRow(0);
    EXPECT_EQ(same.caption(true), "Page 1");
    EXPECT_EQ(same.cardColor(true), ZPTheme::cardBackground());
    EXPECT_EQ(same.borderColor(), ZPTheme::separator());
    EXPECT_EQ(same.borderWidth(), 1);
}

TEST_F(PdfCompare, changed_word_and_changed_picture_are_modified)
{
    QList<ZPPdfTestPage> left = numberedPages(4);
    QList<ZPPdfTestPage> right = left;
    // Index 1 changes only in its text and index 3 only in the colour of its block, so rows 1 and
    // 3 show that either difference is enough for kind 3.
    right[1].text = "Page 2 of rapport";
    left[3].block = Qt::darkBlue;
    right[3].block = Qt::darkRed;
    compare(pdf("left.pdf", left), pdf("right.pdf", right));
    EXPECT_EQ(host()->pdfPageKinds(), (QList<qint64>{0, 3, 0, 3}));
    EXPECT_EQ(footer(3), "2 modified");
    const ZPPDPagePairView modified = list()->pairViewForRow(1);
    EXPECT_EQ(modified.cardColor(true), ZPTheme::diffModified());
    EXPECT_EQ(modified.cardColor(false), ZPTheme::diffModified());
}

TEST_F(PdfCompare, jumps_walk_the_pages_of_a_kind_and_wrap_around)
{
    QList<ZPPdfTestPage> right = numberedPages(6);
    right[1].text += " changed";
    right[4].text += " changed";
    compare(pdf("left.pdf", numberedPages(6)), pdf("right.pdf", right));
    ASSERT_TRUE(controller.footerLabel(3)->jumpEnabled());
    QList<qint64> visited;
    // The changed pages are rows 1 and 4, so the third jump finds nothing below row 4 and starts
    // again from the top: 1, 4, 1.
    for (int click = 0; click < 3; ++click) {
        controller.footerLabel(3)->jumpAction(controller.footerLabel(3));
        visited.append(list()->selectedRow());
    }
    EXPECT_EQ(visited, (QList<qint64>{1, 4, 1}));
    const ZPPDPagePairView selected = list()->pairViewForRow(1);
    EXPECT_EQ(selected.borderColor(), ZPTheme::accent());
    EXPECT_EQ(selected.borderWidth(), 2);
    EXPECT_EQ(list()->pairViewForRow(4).borderWidth(), 1);
    // No page was added, so this jump must keep row 1 selected and not clear it.
    controller.jumpToNextPDFKind(1);
    EXPECT_EQ(list()->selectedRow(), 1);
}

TEST_F(PdfCompare, a_newer_comparison_is_never_overwritten_by_an_older_one)
{
    const QString longLeft = pdf("long-left.pdf", numberedPages(150));
    QList<ZPPdfTestPage> changed = numberedPages(150);
    // One modified page in the long pair makes a leak visible: late results from it would turn the
    // footer into "1 modified" or add rows to the three of the short pair.
    changed[10].text = "different";
    const QString longRight = pdf("long-right.pdf", changed);
    const QString shortLeft = pdf("short-left.pdf", numberedPages(2));
    const QString shortRight = pdf("short-right.pdf", numberedPages(3));
    controller.compareLeftURL(QUrl::fromLocalFile(longLeft), QUrl::fromLocalFile(longRight));
    // Gives the long comparison a moment to start, so that the short one has to replace work
    // already under way.
    QTest::qWait(5);
    compare(shortLeft, shortRight);
    // Leaves time for results of the replaced run to arrive before checking that they were
    // ignored.
    QTest::qWait(200);
    EXPECT_EQ(host()->pdfPageKinds(), (QList<qint64>{0, 0, 1}));
    EXPECT_EQ(footer(1), "1 added");
    EXPECT_EQ(footer(3), "0 modified");
    EXPECT_EQ(infoValue("Encoding", true), "PDF · 2 pages");
}

TEST_F(PdfCompare, start_over_during_a_comparison_leaves_an_empty_section)
{
    controller.compareLeftURL(QUrl::fromLocalFile(pdf("a.pdf", numberedPages(120))),
                              QUrl::fromLocalFile(pdf("b.pdf", numberedPages(120))));
    // Called with no turn of the event loop in between, while the comparison has just been asked
    // for. The later wait lets stray results come in, and none of them may fill the list again.
    controller.startOver();
    ASSERT_TRUE(waitForIdle(controller));
    QTest::qWait(100);
    EXPECT_EQ(controller.mode(), Mode::Empty);
    EXPECT_EQ(list()->rowCount(), 0);
}

TEST_F(PdfCompare, unreadable_side_is_named_and_the_other_side_still_shows)
{
    const QString good = pdf("good.pdf", numberedPages(2));
    // The locked file counts as having no pages, so both pages of the readable file are added. The
    // info panel then says only "PDF", with no page count.
    compare(tree.write("locked.pdf", encryptedPdfBytes()), good);
    EXPECT_EQ(host()->pdfPageKinds(), (QList<qint64>{1, 1}));
    EXPECT_EQ(host()->problemText(), "“locked.pdf” could not be opened: it is protected by a password.");
    EXPECT_EQ(footer(1), "2 added");
    EXPECT_EQ(infoValue("Encoding", true), "PDF");
    EXPECT_EQ(list()->pairViewForRow(0).placeholder(true), "No page");

    // Reuses the controller with the unreadable file on the other side: the pages become removed,
    // and the new problem text has to replace the old one.
    compare(good, tree.write("notes.pdf", "plain words, not a document\n"));
    EXPECT_EQ(host()->pdfPageKinds(), (QList<qint64>{2, 2}));
    EXPECT_EQ(host()->problemText(), "“notes.pdf” could not be opened: it is not a PDF document.");
    EXPECT_EQ(infoValue("Encoding", false), "PDF");
}

TEST_F(PdfCompare, neither_side_readable_shows_the_reasons_in_place_of_the_list)
{
    // Neither file yields a page, so there are no rows and the message takes their place, with one
    // line for each side, left first. A PDF that opens but has no pages is reported here too.
    compare(tree.write("damaged.pdf", damagedPdfBytes(tree.path("scratch.pdf"))), tree.write("empty.pdf", pagelessPdfBytes()));
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_EQ(host()->messageText(), "“damaged.pdf” could not be opened: the PDF document is damaged or unreadable.\n"
                                     "“empty.pdf” has no pages.");
    EXPECT_EQ(footer(1), "0 added");
}

TEST_F(PdfCompare, previews_are_drawn_at_their_shown_size_for_the_rows_in_view)
{
    compare(pdf("a.pdf", numberedPages(40)), pdf("b.pdf", numberedPages(40)));
    ASSERT_TRUE(waitForPreviews());
    // The range is half open: first is in view and end is one past the last visible row.
    const auto [first, end] = list()->visibleRows();
    ASSERT_LT(first, end);
    for (qsizetype row = first; row < end; ++row) {
        const QImage shown = list()->previewCache().preview({true, row});
        ASSERT_FALSE(shown.isNull()) << row;
        // Previews are drawn in device pixels, so the layout width is multiplied by the pixel
        // ratio. The tolerance of 2 absorbs rounding.
        EXPECT_NEAR(shown.width(), list()->pageLayout().imageWidth() * list()->devicePixelRatioF(), 2) << row;
    }
    // The last row is far below the view and must not have been drawn.
    EXPECT_FALSE(list()->previewCache().contains({true, 39}));
}

TEST_F(PdfCompare, preview_cache_never_exceeds_its_bound_while_scrolling_a_long_pair)
{
    QList<ZPPdfTestPage> right = numberedPages(500);
    for (int index = 0; index < 500; index += 7)
        right[index].text += " revised";
    compare(pdf("a.pdf", numberedPages(500)), pdf("b.pdf", right));
    ASSERT_EQ(list()->rowCount(), 500);
    const qint64 limit = qint64(6) * 1024 * 1024;
    // Swaps in an empty cache limited to 6 MiB after the comparison, so that scrolling through 500
    // pages has to push previews out.
    list()->previewCache() = ZPPdfPreviewCache(limit);
    QScrollBar *bar = list()->verticalScrollBar();
    qint64 largest = 0;
    qsizetype shownRows = 0;
    // Steps through the whole range in about forty jumps. The step is an integer division, so the
    // range must be at least 40 for the loop to advance, which the 500 rows ensure.
    for (int position = 0; position <= bar->maximum(); position += bar->maximum() / 40) {
        bar->setValue(position);
        ASSERT_TRUE(waitForPreviews());
        QCoreApplication::processEvents();
        largest = std::max(largest, list()->previewCache().byteCount());
        EXPECT_LE(list()->previewCache().byteCount(), limit) << position;
        shownRows += list()->previewCache().contains({false, list()->visibleRows().first}) ? 1 : 0;
    }
    // Guards against an empty success: the cache must really have filled past half its limit, and
    // the first visible right page must have been present at 35 or more of the stops.
    EXPECT_GT(largest, limit / 2);
    EXPECT_GE(shownRows, 35);
}

} // namespace
