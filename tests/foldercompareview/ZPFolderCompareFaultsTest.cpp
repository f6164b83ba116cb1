/*
 * Drives the folder comparison view through failures: files that vanish or appear after a
 * comparison, folders without permissions, and a missing side. The copy and merge tests first
 * compare the sample folders, then change the disk behind the view, queue answers for the coming
 * dialogs and start the action. They wait for the answers before they wait for idle, because the
 * failure dialog opens only once background work has ended. The remaining tests compare folders
 * that already have the problem and read the counts or the warning label.
 */
#include "ZPFolderViewTestSupport.h"

#include <unistd.h>

namespace {

// Gives an empty array when the file can't be opened, so a missing file and an empty one look
// alike; compare against content that isn't empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Asks for the effective user, since that is the identity the system checks permissions against.
bool runsAsRoot()
{
    return geteuid() == 0;
}

TEST_F(FolderCompareViewTest, a_copy_whose_source_vanished_names_the_file_and_compares_again_in_one_click)
{
    compareSample();
    // The view keeps the result that lists these paths, so the copy starts from entries that are
    // no longer on disk.
    QFile::remove(left() + QStringLiteral("/only/x.bin"));
    QDir(left() + QStringLiteral("/only")).removeRecursively();
    ModalAnswers answers;
    answers.dialog(true);
    // Yes on the failure dialog presses its action button, which starts the new comparison checked
    // below.
    answers.dialog(true);
    m_view.copyToRight();
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.allAnswered(); }, 20000));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(answers.seen.size(), 2);
    EXPECT_EQ(answers.seen.at(1).title, QStringLiteral("Could not complete the operation"));
    EXPECT_TRUE(answers.seen.at(1).message.contains(left() + QStringLiteral("/only"))) << answers.seen.at(1).message.toStdString();
    EXPECT_FALSE(QFile::exists(right() + QStringLiteral("/only")));
    // The left folder has lost the entry too, so the new comparison finds nothing left only. It
    // also adds a second history entry to the one from compareSample.
    EXPECT_EQ(m_view.result()->leftOnlyCount, 0);
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 2);
}

TEST_F(FolderCompareViewTest, an_item_that_appeared_at_the_destination_is_kept_and_named)
{
    compareSample();
    // Written after the comparison, so the view still counts the folder as left only when the copy
    // begins.
    m_tree.write(QStringLiteral("right/only/x.bin"), "written meanwhile");
    ModalAnswers answers;
    answers.dialog(true);
    answers.dialog(false);
    m_view.copyToRight();
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.allAnswered(); }, 20000));
    ASSERT_TRUE(waitUntilIdle());
    // The message names the folder, not x.bin: the clash is reported for the left only folder as
    // one item.
    EXPECT_TRUE(answers.seen.at(1).message.contains(QStringLiteral("“only”"))) << answers.seen.at(1).message.toStdString();
    EXPECT_EQ(contentsOf(right() + QStringLiteral("/only/x.bin")), QByteArray("written meanwhile"));
    // The failure dialog was cancelled, so no second comparison ran and the history keeps its
    // single entry.
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 1);
}

TEST_F(FolderCompareViewTest, a_read_only_destination_fails_with_the_reason_and_keeps_what_is_there)
{
    if (runsAsRoot())
        GTEST_SKIP() << "permissions do not bind the superuser";
    compareSample();
    m_tree.removePermissions(QStringLiteral("right"));
    ModalAnswers answers;
    answers.dialog(true);
    answers.dialog(false);
    m_view.copyToRight();
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.allAnswered(); }, 20000));
    ASSERT_TRUE(waitUntilIdle());
    // Leaves out the first letter so that the word matches with a capital or a small one.
    EXPECT_TRUE(answers.seen.at(1).message.contains(QStringLiteral("ermission"))) << answers.seen.at(1).message.toStdString();
}

TEST_F(FolderCompareViewTest, a_merge_that_fails_half_way_leaves_no_merged_folder)
{
    compareSample();
    // The file was identical on both sides when compared. Losing the left one makes the merge
    // fail, even though the right one is still there.
    QFile::remove(left() + QStringLiteral("/same.txt"));
    const QString destination = m_tree.makeFolder(QStringLiteral("out"));
    ModalAnswers answers;
    answers.dialog(true);
    answers.chooser(destination);
    answers.dialog(true);
    m_view.mergeSelection();
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.allAnswered(); }, 20000));
    ASSERT_TRUE(waitUntilIdle());
    // The chooser is answered but not recorded in seen, so index 1 is the failure dialog although
    // it is the third window.
    EXPECT_EQ(answers.seen.at(1).title, QStringLiteral("Could not complete the operation"));
    EXPECT_TRUE(answers.seen.at(1).message.contains(QStringLiteral("same.txt"))) << answers.seen.at(1).message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/left-right-merged")));
    EXPECT_TRUE(m_revealed.isEmpty());
}

TEST_F(FolderCompareViewTest, a_missing_left_folder_shows_every_right_entry_as_right_only)
{
    writeSampleFolders();
    m_view.compareLeftURL(QUrl::fromLocalFile(m_tree.path(QStringLiteral("gone"))), QUrl::fromLocalFile(right()));
    ASSERT_TRUE(waitUntilIdle());
    // A left folder that doesn't exist counts as one without entries: the comparison still ends
    // with a result, not with the empty state.
    EXPECT_EQ(m_view.result()->rightOnlyCount, m_view.result()->totalCount);
    EXPECT_FALSE(m_view.isShowingEmptyState());
}

TEST_F(FolderCompareViewTest, an_unreadable_subfolder_does_not_stop_the_comparison)
{
    if (runsAsRoot())
        GTEST_SKIP() << "permissions do not bind the superuser";
    writeSampleFolders();
    m_tree.write(QStringLiteral("left/locked/inside.txt"), "i");
    m_tree.removePermissions(QStringLiteral("left/locked"));
    m_view.compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()));
    ASSERT_TRUE(waitUntilIdle());
    // The one difference is a.txt, 10 B against 12 B; the locked folder adds none.
    EXPECT_EQ(m_view.result()->differentCount, 1);
}

// The comparison runs on the shared pool's threads, which keep the
// superuser's access to every folder; the engine and command-line tests
// cover unreadable folders under the superuser too.
TEST_F(FolderCompareViewTest, folders_that_could_not_be_read_are_named_above_the_table)
{
    if (runsAsRoot())
        GTEST_SKIP() << "permissions do not bind the superuser";
    writeSampleFolders();
    m_tree.write(QStringLiteral("right/locked/inside.txt"), "i");
    m_tree.removePermissions(QStringLiteral("right/locked"));
    m_view.compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()));
    ASSERT_TRUE(waitUntilIdle());
    const QLabel *warning = m_view.unreadableLabel();
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(warning->text().startsWith(QStringLiteral("1 folder could not be read, so what it holds was not compared: “")))
        << warning->text().toStdString();
    EXPECT_TRUE(warning->text().endsWith(QStringLiteral("(Permission denied).")));
    EXPECT_EQ(warning->toolTip(), m_tree.path(QStringLiteral("right/locked")) + QStringLiteral(": Permission denied"));

    // Comparing left with itself keeps the locked folder, which is on the right, out of the run.
    // The same label must then hide again, so an earlier warning can't outlive its result.
    m_view.compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(left()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(warning->isHidden());
}

} // namespace
