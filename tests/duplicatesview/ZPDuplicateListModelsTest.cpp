/*
 * Drives one finder state through loading groups, unchecking and category filtering, and checks
 * that the group and file list models show the result. The models share the state by pointer, so a
 * change goes into the state first and reaches the rows through reload, refreshRows or showGroup.
 * A model tester on both models aborts the run when an index or signal breaks the model contract.
 */
#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/view/ZPDuplicateFileListModel.h"
#include "duplicates/view/ZPDuplicateFinderState.h"
#include "duplicates/view/ZPDuplicateGroupListModel.h"
#include "support/ZPScopedSettings.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

ZPDuplicateGroup groupOf(const QString &name, qint64 category, int copies)
{
    ZPDuplicateGroup group;
    group.displayName = name;
    group.category = category;
    group.fileSize = 10;
    for (int copy = 0; copy < copies; ++copy) {
        ZPDuplicateFile file;
        file.path = QStringLiteral("/data/%1/%2").arg(copy).arg(name);
        file.fileSize = 10;
        // The first copy is the kept one: three copies give keep true, false, false.
        file.keep = copy == 0;
        group.files.append(file);
    }
    return group;
}

TEST(DuplicateListModels, group_and_file_rows_follow_the_state_under_the_model_tester)
{
    ZPScopedSettings settings;
    ZPDuplicateFinderState state;
    ZPDuplicateGroupListModel groups(&state);
    ZPDuplicateFileListModel files(&state);
    QAbstractItemModelTester groupTester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester fileTester(&files, QAbstractItemModelTester::FailureReportingMode::Fatal);

    state.setGroups({groupOf(QStringLiteral("a.jpg"), ZPDuplicateEngine::kCategoryImages, 2),
                     groupOf(QStringLiteral("b.txt"), ZPDuplicateEngine::kCategoryDocuments, 3)});
    groups.reload();
    ASSERT_EQ(groups.rowCount(), 2);
    EXPECT_EQ(groups.index(1).data().toString(), QStringLiteral("b.txt"));
    EXPECT_EQ(groups.index(1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(groups.index(1).data(ZPDuplicateGroupListModel::GroupIndexRole).toLongLong(), 1);

    files.showGroup(1);
    ASSERT_EQ(files.rowCount(), 3);
    EXPECT_EQ(files.index(0).data(Qt::ToolTipRole).toString(), QStringLiteral("/data/0/b.txt"));
    EXPECT_TRUE(files.index(0).data(ZPDuplicateFileListModel::KeepRole).toBool());

    // Unchecking takes the whole group out of removal, so its third file, built with keep false,
    // must now read as kept.
    state.setGroupsChecked({1}, false);
    groups.refreshRows();
    files.refreshRows();
    EXPECT_EQ(groups.index(1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(files.index(2).data(ZPDuplicateFileListModel::KeepRole).toBool());

    state.clickCategory(ZPDuplicateEngine::kCategoryDocuments);
    groups.reload();
    EXPECT_EQ(groups.rowCount(), 1);
    // The filter leaves one row, yet the role still gives 1, the group's place in the unfiltered
    // list.
    EXPECT_EQ(groups.index(0).data(ZPDuplicateGroupListModel::GroupIndexRole).toLongLong(), 1);
    // No group is shown for -1, so the file list empties.
    files.showGroup(-1);
    EXPECT_EQ(files.rowCount(), 0);
}

} // namespace
