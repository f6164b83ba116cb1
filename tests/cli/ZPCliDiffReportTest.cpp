/*
 * Runs the diff command with --report, reads the finished PDF back as text to look for a file name
 * and a count, then repeats the run with a report path that cannot be created.
 */
#include "ZPCliRun.h"

#include "extract/ZPDocumentText.h"
#include "support/ZPTempTree.h"


#include <gtest/gtest.h>

namespace {

TEST(CliDiffReport, report_holds_the_paths_and_counts_and_a_bad_report_path_is_trouble)
{
    ZPTempTree tree;
    const QString left = tree.write(QStringLiteral("left.txt"), "a\nb\n");
    const QString right = tree.write(QStringLiteral("right.txt"), "a\nc\nd\n");
    const QString pdf = tree.path(QStringLiteral("out.pdf"));
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("diff"), QStringLiteral("--report"), pdf, left, right}).exitCode, 1);
    const std::optional<QString> text = ZPDocumentText::pdfTextFromURL(QUrl::fromLocalFile(pdf));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("left.txt")));
    // Of the two new lines c and d on the right, one counts as added; the other stands against b.
    EXPECT_TRUE(text->contains(QStringLiteral("1 added")));

    // The name plain belongs to a regular file, so no path below it can exist. Status 2 then
    // replaces the 1 for differing files.
    const QString bad = tree.write(QStringLiteral("plain"), "x") + QStringLiteral("/out.pdf");
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("diff"), QStringLiteral("--report"), bad, left, right});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Could not create the PDF file.")) << run.err.constData();
}

} // namespace
