/*
 * Checks how two files' attribute lists merge into rows of label, left value and right value,
 * which values count as equal, how digests are shortened and when a row is marked. Only the last
 * test builds a widget; the others call static helpers on plain data.
 */
#include "filecompare/ZPFileInfoPanel.h"

#include "extract/ZPFileMeta.h"

#include <gtest/gtest.h>

namespace {

TEST(FileInfoPanel, left_labels_come_first_then_labels_only_the_right_has)
{
    const QList<ZPFileAttributeRow> left{{"Size", "1 KB"}, {"Kind", "JPG"}, {"Size", "2 KB"}};
    const QList<ZPFileAttributeRow> right{{"Kind", "PNG"}, {"Lens", "50 mm"}, {"Lens", ""}};
    // A repeated label keeps its first position but takes its last value: Size stays on top with 2
    // KB. The last Lens value is empty, so it shows as a dash, like a missing one.
    const QList<ZPInfoEntry> expected{{"Size", "2 KB", "\u2014"}, {"Kind", "JPG", "PNG"}, {"Lens", "\u2014", "\u2014"}};
    EXPECT_EQ(ZPFileInfoPanel::mergedInfoFromLeft(left, right), expected);
}

TEST(FileInfoPanel, values_that_differ_in_case_end_blanks_or_dash_count_as_equal)
{
    EXPECT_TRUE(ZPFileInfoPanel::infoValuesEqual("UTF-8", " utf-8\n"));
    EXPECT_TRUE(ZPFileInfoPanel::infoValuesEqual("\u2014", ""));
    EXPECT_TRUE(ZPFileInfoPanel::infoValuesEqual("-", "\u2014"));
    EXPECT_FALSE(ZPFileInfoPanel::infoValuesEqual("1 KB", "2 KB"));
}

TEST(FileInfoPanel, digests_show_eight_digits_an_ellipsis_and_six)
{
    EXPECT_EQ(ZPFileInfoPanel::shortHash(QString(64, QLatin1Char('a')).replace(0, 8, "01234567")),
              QString("01234567…aaaaaa"));
    EXPECT_EQ(ZPFileInfoPanel::shortHash(QString("short")), "short");
    EXPECT_EQ(ZPFileInfoPanel::shortHash(std::nullopt), "\u2014");
}

TEST(FileInfoPanel, line_count_is_unknown_until_the_text_was_read)
{
    ZPFileMeta quick;
    ZPFileMeta read;
    read.encodingName = "UTF-8";
    read.lineCount = 12;
    // Row 4 of the basic rows holds the line count, so this index depends on their order.
    const auto linesOf = [](const ZPFileMeta &meta) { return ZPFileInfoPanel::basicRowsForMeta(meta).at(4); };
    EXPECT_EQ(linesOf(quick).value, "\u2014");
    EXPECT_EQ(linesOf(read).value, "12");
}

TEST(FileInfoPanel, differing_pairs_are_marked)
{
    ZPFileInfoPanel panel;
    // Row 0 differs only in case and stays unmarked.
    panel.showEntries("File information", {{"Size", "1 KB", "1 kb"}, {"Lines", "3", "4"}});
    EXPECT_FALSE(panel.isMarked(0));
    EXPECT_TRUE(panel.isMarked(1));
    EXPECT_EQ(panel.width(), ZPFileInfoPanel::kWidth);
}

} // namespace
