/*
 * Checks the duplicate finder's logic without a window: the state that holds groups with their
 * keep marks and category filter, the texts built from that state, and the rule for clicks on
 * group rows. Groups are built in memory by groupOf(), handed over with setGroups(), then changed
 * through clicks or marks, and the tests compare counts and finished strings. The paths are made
 * up, so no duplicate has to exist on disk. The fixture hands each of its tests the same four
 * groups again, so marks and filters do not carry over.
 */
#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/view/ZPDuplicateFinderState.h"
#include "duplicates/view/ZPDuplicateFinderTexts.h"
#include "duplicates/view/ZPGroupClickRule.h"
#include "store/ZPAppSettings.h"
#include "support/ZPDuplicatePrinters.h"
#include "support/ZPScopedSettings.h"

#include <gtest/gtest.h>

namespace {

// The time is fixed in UTC, so neither the clock nor the time zone of the machine can change which
// copy is newest.
const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// A group of `copies` files of `size` bytes, one day apart, the newest kept.
ZPDuplicateGroup groupOf(const QString &name, qint64 category, quint64 size, int copies)
{
    // The files are appended oldest first, but the strategy leaves the kept copy in front. For two
    // copies, files[0] is then the one from Tuesday and files[1] the one from Monday, and the
    // tests below index the files in that order.
    ZPDuplicateGroup group;
    group.displayName = name;
    group.category = category;
    group.fileSize = size;
    for (int copy = 0; copy < copies; ++copy) {
        ZPDuplicateFile file;
        file.path = QStringLiteral("/data/%1/%2").arg(copy).arg(name);
        file.fileSize = size;
        file.modifiedDate = kMonday.addDays(copy);
        group.files.append(file);
    }
    // The engine works on a list of groups, so the single group is wrapped in one and taken out
    // again with its marks set.
    QList<ZPDuplicateGroup> one{group};
    ZPDuplicateEngine::applyKeepStrategyToGroups(one);
    return one.front();
}

// Two image groups, a video group and an "other" group, in scan order.
QList<ZPDuplicateGroup> mixedGroups()
{
    // The sizes are chosen so that each total differs: the groups take 6000, 6000, 2000 and 200
    // bytes in full, and removing all but one copy frees 3000, 4000, 1000 and 100.
    return {groupOf(QStringLiteral("a.jpg"), ZPDuplicateEngine::kCategoryImages, 3000, 2),
            groupOf(QStringLiteral("clip.mp4"), ZPDuplicateEngine::kCategoryVideos, 2000, 3),
            groupOf(QStringLiteral("b.png"), ZPDuplicateEngine::kCategoryImages, 1000, 2),
            groupOf(QStringLiteral("blob"), ZPDuplicateEngine::kCategoryOthers, 100, 2)};
}

// Reads the rows through the state's own index mapping, so a wrong filter and a wrong order both
// show up in the list.
QStringList visibleNames(const ZPDuplicateFinderState &state)
{
    QStringList names;
    for (qsizetype row = 0; row < state.visibleCount(); ++row)
        names.append(state.visibleGroup(row).displayName);
    return names;
}

class DuplicateFinderState : public ::testing::Test
{
protected:
    void SetUp() override { state.setGroups(mixedGroups()); }

    // Declared before the state, so the scoped settings are in place when the state is built and
    // outlive it.
    ZPScopedSettings settings;
    ZPDuplicateFinderState state;
};

TEST_F(DuplicateFinderState, a_chip_shows_its_category_in_scan_order_and_a_second_click_shows_all)
{
    state.clickCategory(ZPDuplicateEngine::kCategoryImages);
    EXPECT_EQ(visibleNames(state), (QStringList{"a.jpg", "b.png"}));
    EXPECT_EQ(state.category(), ZPDuplicateEngine::kCategoryImages);
    // A click on another chip replaces the filter instead of adding to it, so the images are gone
    // from the list.
    state.clickCategory(ZPDuplicateEngine::kCategoryVideos);
    EXPECT_EQ(visibleNames(state), (QStringList{"clip.mp4"}));
    state.clickCategory(ZPDuplicateEngine::kCategoryVideos);
    EXPECT_EQ(state.category(), ZPDuplicateFinderState::kAllCategories);
    EXPECT_EQ(visibleNames(state), (QStringList{"a.jpg", "clip.mp4", "b.png", "blob"}));
}

TEST_F(DuplicateFinderState, chips_count_all_groups_while_filtered_and_the_summary_only_the_visible_ones)
{
    state.clickCategory(ZPDuplicateEngine::kCategoryImages);
    // Chips give the full size of all copies, kept ones included: 2 × 3000 + 2 × 1000 = 8000
    // bytes, which is 7.81 KB at 1024 bytes per KB.
    EXPECT_EQ(ZPDuplicateFinderTexts::chipTitle(ZPDuplicateEngine::kCategoryImages, state.stats()),
              QStringLiteral("Images\n2 groups · 7.81 KB"));
    EXPECT_EQ(ZPDuplicateFinderTexts::chipTitle(ZPDuplicateEngine::kCategoryVideos, state.stats()),
              QStringLiteral("Videos\n1 groups · 5.86 KB"));
    // The summary counts only what removal would free in the visible groups: 3000 + 1000 = 4000
    // bytes, or 3.91 KB.
    EXPECT_EQ(ZPDuplicateFinderTexts::summary(state.visibleCount(), state.reclaimableBytesOfVisibleGroups()),
              QStringLiteral("2 duplicate groups · 3.91 KB recoverable"));
    // This title ignores the filter: 3000 + 4000 + 1000 + 100 = 8100 bytes, or 7.91 KB.
    EXPECT_EQ(ZPDuplicateFinderTexts::removeAllTitle(state.reclaimableBytesOfAllGroups()),
              QStringLiteral("Remove 7.91 KB of duplicates"));
}

TEST_F(DuplicateFinderState, an_empty_result_reads_zero_groups_and_zero_bytes)
{
    state.setGroups({});
    EXPECT_EQ(ZPDuplicateFinderTexts::summary(state.visibleCount(), state.reclaimableBytesOfVisibleGroups()),
              QStringLiteral("0 duplicate groups · 0 B recoverable"));
    // With no current group a null pointer is passed, and the title must then shrink to the bare
    // word.
    EXPECT_EQ(ZPDuplicateFinderTexts::previewTitle(nullptr, 0), QStringLiteral("Preview"));
}

TEST_F(DuplicateFinderState, unchecking_a_group_keeps_every_copy_and_checking_restores_the_strategy)
{
    // Unchecking sets the keep mark on all three copies, so the group stays listed but has nothing
    // to free.
    state.setGroupsChecked({1}, false);
    EXPECT_EQ(state.group(1).removeCount(), 0);
    EXPECT_EQ(state.group(1).reclaimableSize(), 0u);
    EXPECT_EQ(ZPDuplicateFinderTexts::groupDetail(state.group(1)), QStringLiteral("1 each · 3 copies · keep 3 · remove 0"));
    state.setGroupsChecked({1}, true);
    // Compares the whole group with a freshly built one, so checking must restore the marks and
    // also the order of the files.
    EXPECT_EQ(state.group(1), mixedGroups()[1]);
    EXPECT_EQ(ZPDuplicateFinderTexts::groupDetail(state.group(1)), QStringLiteral("1 each · 3 copies · keep 1 · remove 2"));
}

TEST_F(DuplicateFinderState, keep_buttons_may_keep_every_copy_or_none)
{
    // The first toggle keeps the copy that was marked for removal, which makes two. The next two
    // calls clear both marks, so both files of 3000 bytes count as reclaimable. The state allows
    // this and leaves the warning to the removal step.
    state.toggleFileKeep(0, 1);
    EXPECT_EQ(state.group(0).keepCount(), 2);
    state.toggleFileKeep(0, 0);
    state.toggleFileKeep(0, 1);
    EXPECT_EQ(state.group(0).keepCount(), 0);
    EXPECT_EQ(state.group(0).reclaimableSize(), 6000u);
}

TEST_F(DuplicateFinderState, auto_select_replaces_manual_marks_with_the_strategy_of_the_settings)
{
    // Leaves one group with an extra kept copy and another with every copy kept, so the loop below
    // shows that both kinds of manual change are overwritten.
    state.toggleFileKeep(1, 1);
    state.setGroupsChecked({0}, false);
    // The strategy is read from the settings when autoSelect() runs, so changing it after
    // setGroups() is enough.
    settings.settings()->setDuplicateKeepStrategy(1);
    state.autoSelect();
    for (const ZPDuplicateGroup &group : state.allGroups()) {
        EXPECT_EQ(group.keepCount(), 1);
        // Under "oldest" the Monday copy is the kept one, and it has moved to the front.
        EXPECT_TRUE(group.files.front().keep);
        EXPECT_EQ(group.files.front().modifiedDate, kMonday);
    }
}

// One row of the title table; the name becomes part of the test's name.
struct TitleCase {
    const char *name;
    qint64 strategy;
    const char *title;
};

class AutoSelectTitle : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(AutoSelectTitle, follows_the_keep_strategy)
{
    EXPECT_EQ(ZPDuplicateFinderTexts::autoSelectTitle(GetParam().strategy), QString::fromUtf8(GetParam().title));
}

// A strategy number outside the known ones must fall back to the title for newest, as 7 does here.
INSTANTIATE_TEST_SUITE_P(Cases, AutoSelectTitle,
                         ::testing::Values(TitleCase{"newest", 0, "Auto-select: keep newest"},
                                           TitleCase{"oldest", 1, "Auto-select: keep oldest"},
                                           TitleCase{"largest", 2, "Auto-select: keep largest"},
                                           TitleCase{"unknown_acts_as_newest", 7, "Auto-select: keep newest"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DuplicateFinderTexts, selection_dependent_titles)
{
    const ZPDuplicateGroup group = groupOf(QStringLiteral("a.jpg"), ZPDuplicateEngine::kCategoryImages, 1536, 2);
    // A single selected group shows the size of one copy, 1536 bytes or 1.50 KB; with several
    // selected, their number takes its place. groupSize() below counts both copies, 3072 bytes or
    // 3.00 KB.
    EXPECT_EQ(ZPDuplicateFinderTexts::previewTitle(&group, 1), QStringLiteral("Preview  a.jpg  ·  1.50 KB"));
    EXPECT_EQ(ZPDuplicateFinderTexts::previewTitle(&group, 3), QStringLiteral("Preview  a.jpg  ·  3 groups selected"));
    EXPECT_EQ(ZPDuplicateFinderTexts::removeCurrentTitle(1), QStringLiteral("Remove current duplicates"));
    EXPECT_EQ(ZPDuplicateFinderTexts::removeCurrentTitle(2), QStringLiteral("Remove current duplicates (2 groups)"));
    EXPECT_EQ(ZPDuplicateFinderTexts::groupSize(group), QStringLiteral("3.00 KB"));
}

TEST(DuplicateFinderTexts, history_title_progress_and_category_titles)
{
    EXPECT_EQ(ZPDuplicateFinderTexts::historyTitle({QUrl::fromLocalFile(QStringLiteral("/home/u/Photos"))}),
              QStringLiteral("Duplicates in Photos"));
    // Without a folder there is no name to show, so a general word stands in.
    EXPECT_EQ(ZPDuplicateFinderTexts::historyTitle({}), QStringLiteral("Duplicates in folders"));
    // Percentages are rounded to whole numbers, 42.6 to 43, and anything above 1.0 is capped at
    // 100%.
    EXPECT_EQ(ZPDuplicateFinderTexts::percentage(0.426), QStringLiteral("43%"));
    EXPECT_EQ(ZPDuplicateFinderTexts::percentage(1.7), QStringLiteral("100%"));
    EXPECT_EQ(ZPDuplicateFinderTexts::progressStatus(QString()), QStringLiteral("Scanning…"));
    // The index is the category number. Numbers 6 and 7 lie past the last named category and read
    // "Others", as 0 does.
    const QStringList titles{"Others", "Images", "Videos", "Audios", "Documents", "Archives", "Others", "Others"};
    for (qint64 category = 0; category < titles.size(); ++category)
        EXPECT_EQ(ZPDuplicateEngine::categoryTitle(category), titles[category]) << category;
}

TEST(DuplicateFinderTexts, a_removal_message_names_the_first_five_copies_that_stayed)
{
    ZPDuplicateRemovalOutcome outcome;
    // Three moved and seven failed files give the total of 10 in the first line. The message then
    // has five paths and one line for the remaining two, seven lines in all.
    outcome.movedCount = 3;
    for (int index = 0; index < 7; ++index)
        outcome.failures.append({QStringLiteral("/d/f%1").arg(index), QStringLiteral("no Trash on this drive")});
    const QStringList lines = ZPDuplicateFinderTexts::removalFailureMessage(outcome).split(QLatin1Char('\n'));
    // Has to be fatal, since the lines below are read by index.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("7 of 10 files stayed where they were:"));
    EXPECT_EQ(lines[5], QStringLiteral("/d/f4 — no Trash on this drive"));
    EXPECT_EQ(lines[6], QStringLiteral("and 2 more"));
}

// The selection before the click, the keys held, and whether the clicked row should leave the
// selection.
struct ClickCase {
    const char *name;
    bool rowIsSelected;
    qsizetype selectedRowCount;
    bool shiftHeld;
    bool controlHeld;
    bool deselects;
};

class GroupClickRule : public ::testing::TestWithParam<ClickCase>
{
};

TEST_P(GroupClickRule, decides_whether_the_clicked_row_leaves_the_selection)
{
    const ClickCase &click = GetParam();
    EXPECT_EQ(ZPGroupClickRule::deselectsClickedRow(click.rowIsSelected, click.selectedRowCount, click.shiftHeld,
                                                    click.controlHeld),
              click.deselects);
}

// The cases add up to this: a row is deselected only if it was selected, Shift is up, and either
// Control is down or it was the only selected row. Shift wins over Control. False means that the
// list handles the click as usual, not that nothing happens.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupClickRule,
    ::testing::Values(ClickCase{"only_selected_row_is_deselected", true, 1, false, false, true},
                      ClickCase{"selected_row_among_several_stays", true, 3, false, false, false},
                      ClickCase{"control_deselects_a_row_among_several", true, 3, false, true, true},
                      ClickCase{"shift_never_deselects", true, 1, true, false, false},
                      ClickCase{"shift_and_control_never_deselect", true, 3, true, true, false},
                      ClickCase{"unselected_row_is_selected_as_usual", false, 1, false, false, false},
                      ClickCase{"unselected_row_with_control_is_added_as_usual", false, 2, false, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
