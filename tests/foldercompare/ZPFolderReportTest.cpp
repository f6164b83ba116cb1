/*
 * Runs real folder comparisons in a temporary tree, exports them to PDF and checks what the
 * exported file says. A test first writes the files it needs below left and right, then calls run
 * to compare the two folders, and passes the result to exportAndRead, which exports report.pdf and
 * returns its text page by page. Files for the comparison must be written before run, because the
 * report shows the result handed to it. Error cases call exportResult directly, and text heights
 * are measured on ZPFolderReportWriter without making a PDF.
 */
#include "ZPFolderTestSupport.h"

#include "foldercompare/ZPFolderReportWriter.h"
#include "support/ZPTempTree.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The text of each page of a PDF file, read back with poppler's pdftotext.
QStringList pagesOf(const QString &pdfPath)
{
    QProcess process;
    // The final "-" sends the text to standard output. With -layout the cells of a table row stay
    // side by side, so a row can be matched as one string.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. The wait ends after 30 seconds and also fails when pdftotext
    // cannot be started.
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not finish";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. It is dropped to make the list size equal the page count.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Text without white space and with ligatures (the font draws "fi" as one
// glyph) spelled out, so that layout does not matter to the comparison.
QString collapsed(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return text.normalized(QString::NormalizationForm_KC).remove(spaces);
}

class FolderReport : public ::testing::Test
{
protected:
    QString left() const { return tree.path(QStringLiteral("left")); }
    QString right() const { return tree.path(QStringLiteral("right")); }
    QString pdf() const { return tree.path(QStringLiteral("report.pdf")); }
    ZPFolderCompareResult run()
    {
        // Both folders are created here so that a test that writes nothing still compares two
        // existing folders.
        tree.makeFolder(QStringLiteral("left"));
        tree.makeFolder(QStringLiteral("right"));
        return folders::compare(left(), right());
    }
    QStringList exportAndRead(const ZPFolderCompareResult &result)
    {
        ZPFolderError error;
        EXPECT_TRUE(ZPFolderCompareEngine::exportResult(&result, left(), right(), QUrl::fromLocalFile(pdf()), &error))
            << qPrintable(error.message);
        return pagesOf(pdf());
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the files or the
    // report of another.
    ZPTempTree tree;
};

TEST_F(FolderReport, two_empty_folders_give_one_page_with_header_and_empty_line)
{
    const QStringList pages = exportAndRead(run());
    ASSERT_EQ(pages.size(), 1);
    const QString page = collapsed(pages.first());
    for (const QString &expected :
         {QStringLiteral("Zephyne Folder Compare"), QStringLiteral("Exported "), QStringLiteral("Left: ") + left(),
          QStringLiteral("Right: ") + right(),
          QStringLiteral("0 items · 0 identical · 0 different · 0 left only · 0 right only · Net size +0 B"),
          QStringLiteral("Status Path Left Right"), QStringLiteral("No files or folders were found in this comparison."),
          QStringLiteral("Page 1")})
        EXPECT_TRUE(page.contains(collapsed(expected))) << qPrintable(expected) << "\nin: " << qPrintable(page);
}

TEST_F(FolderReport, rows_show_status_path_and_both_sizes)
{
    tree.write(QStringLiteral("left/both/a.txt"), QByteArray(2048, 'a'));
    tree.write(QStringLiteral("right/both/a.txt"), QByteArray(10, 'a'));
    tree.write(QStringLiteral("left/gone/x.txt"), "x");
    tree.write(QStringLiteral("right/new.txt"), "12345");
    const QString page = collapsed(exportAndRead(run()).join(QString()));
    // Net size is right minus left: (10 + 5) - (2048 + 1) = -2034 bytes, and -2034 / 1024 gives
    // -1.99 KB. A dash stands for the side that lacks the entry, while a folder shows the word
    // Folder instead of a size.
    for (const char *expected :
         {"Different both/ Folder Folder", "Different both/a.txt 2.00 KB 10 B", "Left only gone/ Folder —",
          "Left only gone/x.txt 1 B —", "Right only new.txt — 5 B", "Net size -1.99 KB"})
        EXPECT_TRUE(page.contains(collapsed(QString::fromUtf8(expected)))) << expected << "\nin: " << qPrintable(page);
}

TEST_F(FolderReport, long_reports_continue_on_numbered_pages_without_column_headings)
{
    for (int number = 0; number < 120; ++number)
        tree.write(QStringLiteral("left/file%1.txt").arg(number), "x");
    const QStringList pages = exportAndRead(run());
    ASSERT_GE(pages.size(), 3);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The page text is searched as it is, without collapsed, so the spaces inside these
        // phrases must survive extraction. Page numbers start at 1, the index at 0.
        EXPECT_TRUE(pages.at(index).contains(QStringLiteral("Page %1").arg(index + 1))) << index;
        if (index > 0) {
            EXPECT_TRUE(pages.at(index).contains(QLatin1String("Zephyne Folder Compare (continued)"))) << index;
            EXPECT_FALSE(pages.at(index).contains(QLatin1String("Status"))) << index;
        }
    }
    // Names run from file0.txt to file119.txt. Finding the highest number shows that rows are
    // carried over to later pages.
    EXPECT_TRUE(collapsed(pages.join(QString())).contains(QLatin1String("file119.txt")));
}

TEST_F(FolderReport, an_existing_file_is_replaced)
{
    tree.write(QStringLiteral("report.pdf"), "old contents");
    exportAndRead(run());
    QFile file(pdf());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

TEST_F(FolderReport, missing_result_or_destination_is_error_two)
{
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    EXPECT_FALSE(ZPFolderCompareEngine::exportResult(nullptr, left(), right(), QUrl::fromLocalFile(pdf()), &error));
    EXPECT_EQ(error.code, 2);
    EXPECT_EQ(error.message, QStringLiteral("There is no folder compare result to export."));
    EXPECT_FALSE(ZPFolderCompareEngine::exportResult(&result, left(), right(), QUrl(), &error));
    EXPECT_EQ(error.code, 2);
}

TEST_F(FolderReport, unwritable_destination_is_error_three_with_a_reason)
{
    const ZPFolderCompareResult result = run();
    // A regular file stands where the path needs a folder, so creating r.pdf below it fails
    // whatever permissions the test runs with.
    const QString notAFolder = tree.write(QStringLiteral("plain"), "x");
    ZPFolderError error;
    EXPECT_FALSE(ZPFolderCompareEngine::exportResult(&result, left(), right(),
                                                     QUrl::fromLocalFile(notAFolder + QStringLiteral("/r.pdf")), &error));
    EXPECT_EQ(error.domain, QStringLiteral("Zephyne"));
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(error.message, QStringLiteral("Could not create the PDF file."));
    EXPECT_FALSE(error.reason.isEmpty());
}

TEST(FolderReportText, heights_are_at_least_one_line_and_grow_with_wrapping)
{
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(9);
    EXPECT_EQ(ZPFolderReportWriter::pdfHeightForString(QString(), body, 308), 12);
    const qreal oneLine = ZPFolderReportWriter::pdfHeightForString(QStringLiteral("short.txt"), body, 308);
    EXPECT_EQ(oneLine, 12);
    // The text has no spaces, so wrapping has to break inside the path. Three lines must measure
    // 30 to 36, against 12 for a single line.
    const QString threeLines = QStringLiteral("folder/").repeated(30);  // about three lines at 308 points
    const qreal height = ZPFolderReportWriter::pdfHeightForString(threeLines, body, 308);
    EXPECT_GE(height, 30);
    EXPECT_LE(height, 36);
    // Ten thousand characters need far more room than this, so the exact 400 pins the upper limit
    // of the height.
    EXPECT_EQ(ZPFolderReportWriter::pdfHeightForString(QStringLiteral("x ").repeated(5000), body, 308), 400);
}

} // namespace
