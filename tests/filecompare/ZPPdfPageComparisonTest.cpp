/*
 * Checks the parts beneath the PDF view without a controller or window: text normalisation, page
 * pairing, jump targets, row layout and the preview cache. Pairing tests write small PDFs, run
 * comparePairs() to its end and read the summaries and rows out of the progress object that the
 * comparison fills. Row kinds are 0 for same, 1 for right only, 2 for left only and 3 for
 * modified. The remaining tests work on plain numbers and images, so their expected values can be
 * worked out by hand.
 */
#include "ZPPdfTestFiles.h"

#include "filecompare/ZPPdfCompareHost.h"
#include "filecompare/ZPPdfPageComparison.h"
#include "filecompare/ZPPdfPageLayout.h"
#include "filecompare/ZPPdfPreviewCache.h"
#include "support/ZPTempTree.h"

#include <gtest/gtest.h>

namespace {

// Holds the outcome by value, because the progress object it is read from ends with the helper.
struct Pairing {
    ZPPdfSideSummary left;
    ZPPdfSideSummary right;
    QList<ZPPDFCompareItem> items;
};

// Runs a comparison that is never stopped and ignores its progress reports. The results are read
// as soon as the call returns, so it has to finish all rows before that.
Pairing comparePairs(const QString &left, const QString &right, int workers = 2)
{
    ZPPdfPairingProgress progress;
    const std::atomic_bool stop{false};
    ZPPdfPageComparison::comparePairs(left, right, stop, workers, progress, [](qint64) {});
    return {progress.left(), progress.right(), progress.readyRowsFrom(0)};
}

QList<qint64> kindsOf(const QList<ZPPDFCompareItem> &items)
{
    QList<qint64> kinds;
    for (const ZPPDFCompareItem &item : items)
        kinds.append(item.kind);
    return kinds;
}

TEST(PdfPageText, normalized_text_ignores_spacing_and_compatibility_forms)
{
    // The last case joins two rules: the single-character ligature becomes the letters f and i,
    // and a no-break space followed by a line separator shrinks to one plain space.
    const struct {
        QString raw;
        QString normalized;
    } cases[] = {
        {"", ""},
        {"  \n\t ", ""},
        {"one  two\nthree", "one two three"},
        {"\n lead and trail \r\n", "lead and trail"},
        {QStringLiteral("\uFB01nal of\u00A0\u2028line"), "final of line"},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(ZPPdfPageComparison::normalizedText(testCase.raw), testCase.normalized) << testCase.raw.toStdString();
}

struct PairCase {
    const char *name;
    QList<ZPPdfTestPage> left;
    QList<ZPPdfTestPage> right;
    QList<qint64> kinds;
};

TEST(PdfPageComparison, pairs_pages_by_position_and_classifies_them)
{
    const QList<ZPPdfTestPage> three = numberedPages(3);
    // Pages are paired strictly by position, so surplus pages land at the end as 1 or 2. Equal
    // text is not enough for kind 0: the reflowed words normalise to the same string but look
    // different on the page, and so count as modified.
    const QList<PairCase> cases{
        {"identical copies", three, three, {0, 0, 0}},
        {"right has two more pages", three, numberedPages(5), {0, 0, 0, 1, 1}},
        {"left has one more page", numberedPages(4), three, {0, 0, 0, 2}},
        {"one word changed", three, {three[0], {"Page 2 of rapport"}, three[2]}, {0, 3, 0}},
        {"same words reflowed onto other lines", {{"alpha beta gamma"}}, {{"alpha\nbeta   gamma"}}, {3}},
        {"same text, different picture", {{"chart", Qt::blue}}, {{"chart", Qt::red}}, {3}},
        {"same text, same picture", {{"chart", Qt::blue}}, {{"chart", Qt::blue}}, {0}},
        {"two blank pages", {{""}}, {{""}}, {0}},
        {"blank against a picture", {{""}}, {{"", Qt::black}}, {3}},
    };
    ZPTempTree tree;
    for (const PairCase &testCase : cases) {
        // The case name goes into the file name, so each case has files of its own.
        const QString left = writeTestPdf(tree.path(QStringLiteral("%1-left.pdf").arg(testCase.name)), testCase.left);
        const QString right = writeTestPdf(tree.path(QStringLiteral("%1-right.pdf").arg(testCase.name)), testCase.right);
        const Pairing pairing = comparePairs(left, right);
        EXPECT_EQ(kindsOf(pairing.items), testCase.kinds) << testCase.name;
        EXPECT_EQ(pairing.left.pageCount, testCase.left.size()) << testCase.name;
        EXPECT_EQ(pairing.right.pageCount, testCase.right.size()) << testCase.name;
    }
}

TEST(PdfPageComparison, missing_pages_have_no_number_and_no_size)
{
    ZPTempTree tree;
    const Pairing pairing = comparePairs(writeTestPdf(tree.path("three.pdf"), numberedPages(3)),
                                         writeTestPdf(tree.path("five.pdf"), numberedPages(5)));
    ASSERT_EQ(pairing.items.size(), 5);
    // Page numbers start at 1, which leaves 0 free to mean no page: item 2 is page 3 on the left,
    // while item 3 has 0 on the left and page 4 on the right.
    EXPECT_EQ(pairing.items[2].leftPageNumber, 3);
    EXPECT_EQ(pairing.items[3].leftPageNumber, 0);
    EXPECT_TRUE(pairing.items[3].leftPageSize.isEmpty());
    EXPECT_EQ(pairing.items[3].rightPageNumber, 4);
    // The test pages are US Letter, 612 by 792 points.
    EXPECT_NEAR(pairing.items[3].rightPageSize.width(), 612, 1);
    EXPECT_NEAR(pairing.items[3].rightPageSize.height(), 792, 1);
}

TEST(PdfPageComparison, workers_agree_with_a_single_thread)
{
    ZPTempTree tree;
    // 41 pages cannot be shared out evenly among four workers, so the rows must come out in page
    // order however the work is split.
    QList<ZPPdfTestPage> changed = numberedPages(41);
    for (int index : {3, 17, 30})
        changed[index].text += QStringLiteral(" (revised)");
    changed[22].block = Qt::green;
    const QString left = writeTestPdf(tree.path("left.pdf"), numberedPages(41));
    const QString right = writeTestPdf(tree.path("right.pdf"), changed);
    const Pairing single = comparePairs(left, right, 1);
    // Compares whole items and not just their kinds, so page numbers and sizes have to agree as
    // well.
    EXPECT_EQ(comparePairs(left, right, 4).items, single.items);
    QList<qint64> expected(41, 0);
    for (int index : {3, 17, 22, 30})
        expected[index] = 3;
    EXPECT_EQ(kindsOf(single.items), expected);
}

struct BadSideCase {
    const char *name;
    QByteArray bytes;
    ZPPdfPages::Status status;
    QString problem;
};

TEST(PdfPageComparison, unreadable_side_contributes_no_pages_and_names_the_reason)
{
    ZPTempTree tree;
    const QString good = writeTestPdf(tree.path("good.pdf"), numberedPages(2));
    // The last case differs from the others: the file opens, so its status is Opened, but with no
    // pages it still has a problem to report.
    const QList<BadSideCase> cases{
        {"encrypted", encryptedPdfBytes(), ZPPdfPages::Status::Locked,
         "“bad.pdf” could not be opened: it is protected by a password."},
        {"damaged", damagedPdfBytes(tree.path("scratch.pdf")), ZPPdfPages::Status::Damaged,
         "“bad.pdf” could not be opened: the PDF document is damaged or unreadable."},
        {"not a pdf", "just some words\n", ZPPdfPages::Status::NotPdf,
         "“bad.pdf” could not be opened: it is not a PDF document."},
        {"no pages", pagelessPdfBytes(), ZPPdfPages::Status::Opened, "“bad.pdf” has no pages."},
    };
    for (const BadSideCase &testCase : cases) {
        // The message quotes the file name, so each case gets its own folder and the name stays
        // bad.pdf.
        const QString bad = tree.write(QStringLiteral("%1/bad.pdf").arg(testCase.name), testCase.bytes);
        const Pairing asRight = comparePairs(good, bad);
        EXPECT_EQ(asRight.right.status, testCase.status) << testCase.name;
        EXPECT_EQ(asRight.right.pageCount, 0) << testCase.name;
        EXPECT_EQ(asRight.right.problem(bad), testCase.problem) << testCase.name;
        EXPECT_TRUE(asRight.left.problem(good).isEmpty()) << testCase.name;
        // The side of the bad file decides the kind: on the right, the two good pages count as
        // removed; on the left, as added; on both sides there are no rows at all.
        EXPECT_EQ(kindsOf(asRight.items), (QList<qint64>{2, 2})) << testCase.name;
        EXPECT_EQ(kindsOf(comparePairs(bad, good).items), (QList<qint64>{1, 1})) << testCase.name;
        EXPECT_TRUE(comparePairs(bad, bad).items.isEmpty()) << testCase.name;
    }
}

TEST(PdfPageComparison, stops_early_when_asked)
{
    ZPTempTree tree;
    const QString path = writeTestPdf(tree.path("long.pdf"), numberedPages(60));
    ZPPdfPairingProgress progress;
    std::atomic_bool stop{false};
    // Asks for a stop once two rows are ready. Workers may still finish pages they have begun, so
    // the test only requires fewer than 60, while the row count is already the full 60.
    ZPPdfPageComparison::comparePairs(path, path, stop, 2, progress, [&stop](qint64 ready) {
        if (ready >= 2)
            stop = true;
    });
    EXPECT_EQ(progress.rowCount(), 60);
    EXPECT_LT(progress.readyCount(), 60);
}

TEST(PdfPageJumps, next_row_of_a_kind_wraps_to_the_top)
{
    // The search begins below the given row and wraps: after row 3, rows 4 and 5 do not match kind
    // 3, so the answer is row 1. A sole match finds itself again, as with kind 2 from row 5. Kind
    // 0 gives -1 although rows 0 and 4 have it, since unchanged pages are no jump target.
    const QList<qint64> kinds{0, 3, 1, 3, 0, 2};
    const struct {
        qint64 after;
        qint64 kind;
        qint64 target;
    } cases[] = {
        {-1, 3, 1}, {1, 3, 3}, {3, 3, 1}, {5, 3, 1}, {-1, 2, 5}, {5, 2, 5}, {-1, 1, 2}, {-1, 0, -1},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(ZPPdfCompareHost::nextRowOfKind(kinds, testCase.after, testCase.kind), testCase.target)
            << testCase.after << " " << testCase.kind;
    EXPECT_EQ(ZPPdfCompareHost::nextRowOfKind({0, 0, 2}, -1, 3), -1);
    EXPECT_EQ(ZPPdfCompareHost::nextRowOfKind({}, -1, 1), -1);
}

TEST(PdfPageLayout, image_heights_follow_the_page_proportions_within_limits)
{
    EXPECT_EQ(ZPPdfPageLayout::imageWidthForRowWidth(812), 380);
    // The image width does not drop below 80, even though two such images are wider than this row.
    EXPECT_EQ(ZPPdfPageLayout::imageWidthForRowWidth(100), 80);
    // Height is width times the page's proportions, rounded: 380 * 792 / 612 is 491.8, so 492. It
    // is kept between 88 and 1100: 1000 by 50 would give 19 and 100 by 1000 would give 3800. A
    // missing size, or a page only half a point wide, gets the minimum.
    const struct {
        QSizeF image;
        int width;
        int height;
    } cases[] = {
        {QSizeF(), 380, 88},          {QSizeF(0.5, 100), 380, 88},  {QSizeF(612, 792), 380, 492},
        {QSizeF(792, 612), 380, 294}, {QSizeF(1000, 50), 380, 88}, {QSizeF(100, 1000), 380, 1100},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(ZPPdfPageLayout::heightForImage(testCase.image, testCase.width), testCase.height)
            << testCase.image.width() << "x" << testCase.image.height();
}

TEST(PdfPageLayout, rows_stack_sixteen_apart_and_are_found_by_position)
{
    ZPPdfPageLayout layout;
    // The fields are left page, right page, kind, left size and right size; the added row has no
    // left page and an empty size there.
    const ZPPDFCompareItem letter{1, 1, 0, QSizeF(612, 792), QSizeF(612, 792)};
    const ZPPDFCompareItem added{0, 2, 1, QSizeF(), QSizeF(792, 612)};
    layout.setRows({letter, added, letter}, 812);
    // The image takes 492 and the rest of the row 43, so the first row is 535 high and the second
    // starts at 551.
    const int firstHeight = 10 + 15 + 8 + 492 + 10;
    EXPECT_EQ(layout.rowRect(0), QRect(0, 0, 812, firstHeight));
    EXPECT_EQ(layout.rowRect(1).top(), firstHeight + 16);
    EXPECT_EQ(layout.leftImageHeight(1), 88);
    EXPECT_EQ(layout.rightImageHeight(1), 294);
    EXPECT_EQ(layout.rowAt(0), 0);
    // Position 540 lies in the gap between the rows and counts towards the row below it.
    EXPECT_EQ(layout.rowAt(firstHeight + 5), 1);
    // The end is exclusive, so rows 1 and 2 give {1, 3}. A range below the last row starts at 3,
    // the row count, and so holds no rows.
    EXPECT_EQ(layout.rowsBetween(firstHeight + 5, layout.rowRect(2).top() + 1), (std::pair<qsizetype, qsizetype>{1, 3}));
    EXPECT_EQ(layout.rowsBetween(layout.totalHeight() + 10, layout.totalHeight() + 100).first, 3);
}

TEST(PdfPreviewCache, stays_within_its_bound_and_drops_the_farthest_rows_first)
{
    QImage preview(100, 100, QImage::Format_ARGB32);
    const qint64 bytes = ZPPdfPreviewCache::bytesOf(preview);
    ZPPdfPreviewCache cache(bytes * 3);
    cache.setFocusRow(10);
    // The cache has room for three previews, and rows 0, 9 and 11 fill it. Row 30 then forces one
    // out: row 0 goes, at distance 10 from the focus row. Row 30 is farther away still, at 20, but
    // a preview just inserted is kept.
    for (qint64 row : {0, 9, 11, 30})
        EXPECT_TRUE(cache.insert({true, row}, preview));
    EXPECT_EQ(cache.byteCount(), bytes * 3);
    EXPECT_FALSE(cache.contains({true, 0}));
    EXPECT_TRUE(cache.contains({true, 30}));
    EXPECT_TRUE(cache.contains({true, 9}));
    EXPECT_TRUE(cache.contains({true, 11}));
    // Inserting the same key again replaces the preview, so its bytes are not counted twice.
    cache.insert({true, 9}, preview);
    EXPECT_EQ(cache.byteCount(), bytes * 3);
    // This image has four times the pixels of the others and exceeds the whole bound of three, so
    // it is refused without pushing anything out.
    EXPECT_FALSE(cache.insert({false, 10}, QImage(200, 200, QImage::Format_ARGB32)));
    // Recording a failure also drops the preview held for that key, which brings the total from
    // three previews to two.
    cache.insertFailure({true, 11});
    EXPECT_TRUE(cache.hasFailed({true, 11}));
    EXPECT_EQ(cache.byteCount(), bytes * 2);
}

} // namespace
