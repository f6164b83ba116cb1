/*
 * Tests the PDF report of a comparison by exporting it to a temporary file and reading its text
 * back, and checks two text helpers directly. The report tests share one path: compare lines in
 * memory, write the PDF through exported(), then search the extracted text and count its page
 * numbers. The last test covers exports that must fail and the reason they leave in the error
 * string.
 */
#include "extract/ZPDocumentText.h"
#include "support/ZPTempTree.h"
#include "textdiff/ZPDiffEngine.h"
#include "ui/ZPTheme.h"

#include <gtest/gtest.h>

namespace {

// The report's text as a PDF reader extracts it.
QString exported(const ZPDiffResult &result, ZPTempTree &tree)
{
    const QUrl destination = QUrl::fromLocalFile(tree.path(QStringLiteral("report.pdf")));
    QString error;
    EXPECT_TRUE(ZPDiffEngine::exportResult(&result, QStringLiteral("/l/a.txt"), QString(), destination, &error))
        << error.toStdString();
    // A PDF whose text cannot be extracted yields an empty string, so the callers' searches fail
    // instead of dereferencing an empty optional.
    return ZPDocumentText::pdfTextFromURL(destination).value_or(QString());
}

// Counts up from "Page 1" and stops at the first number not found. With pages 1 to 12, "Page 13"
// is missing and the result is 12; text without page numbers gives 0.
qsizetype pageCount(const QString &text)
{
    qsizetype pages = 0;
    while (text.contains(QStringLiteral("Page %1").arg(pages + 1)))
        ++pages;
    return pages;
}

TEST(DiffReport, a_result_without_rows_has_one_page_saying_so)
{
    ZPTempTree tree;
    const QString text = exported(ZPDiffEngine::compareLeftText(QString(), QString()), tree);
    EXPECT_TRUE(text.contains(QStringLiteral("Zephyne File Compare")));
    // Text extraction turns "ff" and "fi" into ligatures; test around them.
    EXPECT_TRUE(text.contains(QStringLiteral("were recorded for this comparison.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Identical")));
    EXPECT_TRUE(text.contains(QStringLiteral("Right: \u2014")));
    EXPECT_EQ(pageCount(text), 1);
}

TEST(DiffReport, a_binary_result_has_its_summary_and_no_table)
{
    ZPTempTree tree;
    const QString text = exported(ZPDiffEngine::compareLeftLines({}, {}, true), tree);
    EXPECT_TRUE(text.contains(QStringLiteral("line-by-line text is not available.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Status")));
    EXPECT_EQ(pageCount(text), 1);
}

TEST(DiffReport, thousands_of_rows_span_pages_that_each_continue_and_carry_their_number)
{
    ZPTempTree tree;
    QStringList left;
    QStringList right;
    for (int i = 0; i < 3000; ++i) {
        left.append(QStringLiteral("line %1").arg(i));
        // Indexes 0, 10, 20 and so on get a changed right line containing a tab, 300 of the 3000.
        right.append(i % 10 == 0 ? QStringLiteral("changed\t%1").arg(i) : QStringLiteral("line %1").arg(i));
    }
    const QString text = exported(ZPDiffEngine::compareLeftLines(left, right, false), tree);
    const qsizetype pages = pageCount(text);
    EXPECT_GT(pages, 20);
    // The first page carries the heading without the suffix, hence one less than the page count.
    EXPECT_EQ(text.count(QStringLiteral("Zephyne File Compare (continued)")), pages - 1);
    EXPECT_TRUE(text.contains(QStringLiteral("changed")));
}

TEST(DiffReport, cell_heights_are_clamped_and_single_lines_replace_breaks)
{
    const QFont code = ZPTheme::monoFontOfSize(8);
    EXPECT_EQ(ZPDiffEngine::pdfHeightForString(QString(), code, 203), 11);
    EXPECT_EQ(ZPDiffEngine::pdfHeightForString(QStringLiteral("short"), code, 203), 11);
    EXPECT_EQ(ZPDiffEngine::pdfHeightForString(QStringLiteral("word ").repeated(400), code, 203), 72);
    // The tab becomes four spaces, while \r and \n become one space each, so the pair leaves two.
    EXPECT_EQ(ZPDiffEngine::singleLine(QStringLiteral("a\tb\r\nc")), QStringLiteral("a    b  c"));
}

TEST(DiffReport, missing_result_or_unwritable_destination_is_an_error)
{
    ZPTempTree tree;
    QString error;
    EXPECT_FALSE(ZPDiffEngine::exportResult(nullptr, QString(), QString(), QUrl::fromLocalFile(tree.path("x.pdf")), &error));
    EXPECT_EQ(error, QStringLiteral("There is no file compare result to export."));
    const ZPDiffResult result;
    // The folder "none" was not created, so the file cannot be opened, and the reused error string
    // must now hold the new reason.
    EXPECT_FALSE(ZPDiffEngine::exportResult(&result, QString(), QString(),
                                            QUrl::fromLocalFile(tree.path("none/x.pdf")), &error));
    EXPECT_EQ(error, QStringLiteral("Could not create the PDF file."));
}

} // namespace
