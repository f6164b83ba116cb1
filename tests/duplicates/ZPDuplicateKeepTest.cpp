/*
 * Checks how the engine picks the copy to keep and how it adds up sizes, on groups built in memory
 * with no file on disk. One part runs applyKeepStrategyToGroups, which reorders the files and sets
 * their keep marks. The other gives the marks by hand and checks the totals and the reclaimable
 * bytes that follow from them, including those of files with several hard links.
 */
#include "duplicates/ZPDuplicateEngine.h"
#include "store/ZPAppSettings.h"
#include "support/ZPDuplicatePrinters.h"
#include "support/ZPScopedSettings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A fixed UTC time keeps the dates independent of the clock and the time zone.
const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

ZPDuplicateFile fileOf(const char *path, quint64 size, const QDateTime &modified, bool keep = false)
{
    // The fields are filled by position, so this line depends on the order in which
    // ZPDuplicateFile declares them.
    return ZPDuplicateFile{QString::fromUtf8(path), size, modified, QStringLiteral("ab"), keep, {}, 0};
}

ZPDuplicateGroup groupOf(qint64 category, quint64 size, QList<ZPDuplicateFile> files)
{
    ZPDuplicateGroup group;
    group.groupKey = QStringLiteral("ab");
    group.displayName = QStringLiteral("g");
    group.category = category;
    group.fileSize = size;
    group.files = std::move(files);
    return group;
}

QStringList pathsOf(const ZPDuplicateGroup &group)
{
    QStringList paths;
    for (const ZPDuplicateFile &file : group.files)
        paths.append(file.path);
    return paths;
}

struct StrategyCase {
    const char *name;
    qint64 strategy;
    const char *kept;
};

void PrintTo(const StrategyCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class KeepStrategy : public ::testing::TestWithParam<StrategyCase> {};

} // namespace

TEST_P(KeepStrategy, keeps_one_copy_and_lists_it_first)
{
    // Neither expected winner stands first in the input, so leaving the order alone fails every
    // case. Tuesday arrives marked to keep and never wins, so the strategy has to clear that mark
    // for keepCount to be 1.
    QList<ZPDuplicateGroup> groups = {groupOf(1, 10,
                                              {fileOf("tuesday", 10, kMonday.addDays(1), true),
                                               fileOf("monday", 10, kMonday),
                                               fileOf("wednesday", 10, kMonday.addDays(2))})};
    ZPDuplicateEngine::applyKeepStrategyToGroups(groups, GetParam().strategy);
    EXPECT_EQ(groups[0].files[0].path, QString::fromUtf8(GetParam().kept));
    EXPECT_EQ(groups[0].keepCount(), 1);
    EXPECT_EQ(groups[0].removeCount(), 2);
    EXPECT_TRUE(groups[0].files[0].keep);
}

// Strategy 2 goes by size, and as all three files have 10 bytes the date settles it. 7 is no known
// strategy and must give the same result as 0.
INSTANTIATE_TEST_SUITE_P(Cases, KeepStrategy,
                         ::testing::Values(StrategyCase{"newest", 0, "wednesday"}, StrategyCase{"oldest", 1, "monday"},
                                           StrategyCase{"largest_of_equal_sizes_is_newest", 2, "wednesday"},
                                           StrategyCase{"unknown_acts_as_newest", 7, "wednesday"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KeepStrategy, without_a_strategy_given_the_setting_decides)
{
    ZPScopedSettings settings;
    settings.settings()->setDuplicateKeepStrategy(1);
    QList<ZPDuplicateGroup> groups = {groupOf(1, 10, {fileOf("tuesday", 10, kMonday.addDays(1)), fileOf("monday", 10, kMonday)})};
    ZPDuplicateEngine::applyKeepStrategyToGroups(groups);
    EXPECT_EQ(groups[0].files[0].path, QStringLiteral("monday"));
}

TEST(KeepStrategy, equal_dates_keep_the_order_found)
{
    // The second group has no files, so the engine must not reach for a first one to mark.
    QList<ZPDuplicateGroup> groups = {groupOf(1, 10, {fileOf("first", 10, kMonday), fileOf("second", 10, kMonday)}), ZPDuplicateGroup()};
    ZPDuplicateEngine::applyKeepStrategyToGroups(groups, 0);
    EXPECT_EQ(pathsOf(groups[0]), QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(groups[1].files.isEmpty());
}

TEST(DuplicateStatistics, count_every_copy_while_reclaimable_bytes_count_the_removed_ones)
{
    constexpr quint64 kThreeMegabytes = 3'000'000;
    const QList<ZPDuplicateGroup> groups = {
        groupOf(1, kThreeMegabytes, {fileOf("a", kThreeMegabytes, kMonday, true), fileOf("b", kThreeMegabytes, kMonday)}),
        groupOf(1, kThreeMegabytes, {fileOf("c", kThreeMegabytes, kMonday, true), fileOf("d", kThreeMegabytes, kMonday)}),
        groupOf(9, 5, {fileOf("e", 5, kMonday, true), fileOf("f", 5, kMonday, true)}),
        groupOf(5, 7, {fileOf("g", 7, kMonday), fileOf("h", 7, kMonday), fileOf("i", 7, kMonday)}),
    };
    // Images have 2 groups of two files at 3'000'000 bytes, so 12'000'000. Category 9 gives 2 * 5
    // = 10 as other, and category 5 gives 3 * 7 = 21 as archive.
    ZPDuplicateScanStats expected;
    expected.imageGroups = 2;
    expected.imageBytes = 12'000'000;
    expected.otherGroups = 1;
    expected.otherBytes = 10;
    expected.archiveGroups = 1;
    expected.archiveBytes = 21;
    EXPECT_EQ(ZPDuplicateEngine::statsForGroups(groups), expected);
    // Files b and d are the images not kept, which gives 6'000'000. The third group keeps both
    // files and adds 0, while the fourth keeps none, so all 21 of its bytes count.
    EXPECT_EQ(ZPDuplicateEngine::reclaimableBytesInGroups(groups), 6'000'000u + 21u);
    EXPECT_EQ(groups[2].reclaimableSize(), 0u);
}

TEST(DuplicateStatistics, no_groups_give_zeros)
{
    EXPECT_EQ(ZPDuplicateEngine::statsForGroups({}), ZPDuplicateScanStats());
    EXPECT_EQ(ZPDuplicateEngine::reclaimableBytesInGroups({}), 0u);
}

namespace {

ZPDuplicateFile linkedFile(const char *path, quint64 inode, quint64 linkCount, bool keep)
{
    ZPDuplicateFile file = fileOf(path, 100, kMonday, keep);
    // The first part of the identity is the same for all, so two entries name one file exactly
    // when their inode numbers match.
    file.identity = ZPFileIdentity{1, inode};
    file.linkCount = linkCount;
    return file;
}

struct LinkCase {
    const char *name;
    QList<ZPDuplicateFile> files;
    quint64 reclaimable;
};

void PrintTo(const LinkCase &testCase, std::ostream *out) { *out << testCase.name; }

class DuplicateHardLinks : public ::testing::TestWithParam<LinkCase> {};

} // namespace

// Removing one name of a file that has others frees nothing.
TEST_P(DuplicateHardLinks, count_as_reclaimable_only_when_every_name_is_marked)
{
    EXPECT_EQ(groupOf(6, 100, GetParam().files).reclaimableSize(), GetParam().reclaimable);
}

// In both_names_marked, b and c are the two names of inode 2 and both go, so its 100 bytes count
// once, not twice. In three_names_two_marked the link count is 3 but the group holds two of the
// names, so a third one elsewhere still keeps the data and the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateHardLinks,
    ::testing::Values(
        LinkCase{"single_names", {linkedFile("a", 1, 1, true), linkedFile("b", 2, 1, false)}, 100},
        LinkCase{"other_name_outside_the_group", {linkedFile("a", 1, 1, true), linkedFile("b", 2, 2, false)}, 0},
        LinkCase{"both_names_marked", {linkedFile("a", 1, 1, true), linkedFile("b", 2, 2, false), linkedFile("c", 2, 2, false)}, 100},
        LinkCase{"one_of_two_names_kept", {linkedFile("a", 2, 2, true), linkedFile("b", 2, 2, false)}, 0},
        LinkCase{"three_names_two_marked", {linkedFile("a", 1, 1, true), linkedFile("b", 2, 3, false), linkedFile("c", 2, 3, false)}, 0}),
    [](const auto &info) { return std::string(info.param.name); });
