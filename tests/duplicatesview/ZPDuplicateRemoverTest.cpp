/*
 * Runs a real scan over a small tree, turns the result into a removal plan and moves the marked
 * copies to a Trash folder under a temporary home. Several tests alter the files or the keep flags
 * between scan and removal, because the remover compares a file with what the scan recorded before
 * moving it. The outcome gives the number moved and, for skipped copies, the path with a reason.
 * The tests rely on the group of three being at index 0 and the group of two at index 1.
 */
#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/view/ZPDuplicateRemovalPlan.h"
#include "duplicates/view/ZPDuplicateRemover.h"
#include "support/ZPDuplicatePrinters.h"
#include "support/ZPScopedDataFolder.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the global
// namespace with ZPRemovalFailure, outside the unnamed one.
void PrintTo(const ZPRemovalFailure &failure, std::ostream *out)
{
    *out << qPrintable(failure.path) << ": " << qPrintable(failure.reason);
}

namespace {

const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// A scanned tree of one group of three copies (kept: new.txt, the newest)
// and one group of two copies (kept: b2.txt), with the Trash in a
// temporary home.
class DuplicateRemover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.write(QStringLiteral("old.txt"), "the same words, longer\n");
        tree.write(QStringLiteral("mid.txt"), "the same words, longer\n");
        tree.write(QStringLiteral("new.txt"), "the same words, longer\n");
        tree.setModified(QStringLiteral("old.txt"), kMonday);
        tree.setModified(QStringLiteral("mid.txt"), kMonday.addDays(1));
        tree.setModified(QStringLiteral("new.txt"), kMonday.addDays(2));
        tree.write(QStringLiteral("b1.txt"), "other words here\n");
        tree.write(QStringLiteral("b2.txt"), "other words here\n");
        tree.setModified(QStringLiteral("b1.txt"), kMonday);
        tree.setModified(QStringLiteral("b2.txt"), kMonday.addDays(1));
        // The scan has to come after the times are set, since it records them and the newest copy
        // becomes the kept one.
        groups = ZPDuplicateEngine::scanURLs({QUrl::fromLocalFile(tree.root())}, {});
        ASSERT_EQ(groups.size(), 2);
    }

    ZPDuplicateRemovalOutcome removeMarked(qsizetype groupIndex)
    {
        const std::atomic_bool stop{false};
        // The plan is built from the keep flags as they are now, so a test that edits them must do
        // so before this call.
        return ZPDuplicateRemover::moveToTrash(ZPDuplicateRemovalPlan::forGroups({&groups[groupIndex]}), stop, {});
    }

    QString trashFiles() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    }

    bool exists(const char *name) const { return QFileInfo::exists(tree.path(QString::fromUtf8(name))); }

    // Members are built in this order before SetUp runs and torn down in reverse, so the temporary
    // home is in place before the tree and outlives it.
    ZPScopedSettings settings;
    ZPScopedDataFolder home;
    ZPTempTree tree;
    QList<ZPDuplicateGroup> groups;
};

TEST_F(DuplicateRemover, scanned_files_carry_their_device_inode_and_exact_time)
{
    for (const ZPDuplicateFile &file : groups[0].files) {
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(file.path).constData(), &status), 0);
        EXPECT_EQ(file.identity.device, quint64(status.st_dev));
        EXPECT_EQ(file.identity.inode, quint64(status.st_ino));
        // The seconds are widened to 64 bits before the multiplication, and the nanoseconds are
        // added, so a change within the same second still shows.
        EXPECT_EQ(file.modifiedNSecs, qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec);
        EXPECT_TRUE(ZPDuplicateRemover::isUnchanged(file));
    }
}

TEST_F(DuplicateRemover, marked_copies_go_to_the_trash_and_the_kept_copy_stays)
{
    const ZPDuplicateRemovalOutcome outcome = removeMarked(0);
    EXPECT_EQ(outcome.movedCount, 2);
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_TRUE(exists("new.txt"));
    EXPECT_FALSE(exists("old.txt"));
    EXPECT_FALSE(exists("mid.txt"));
    EXPECT_EQ(QDir(trashFiles()).entryList(QDir::Files), (QStringList{"mid.txt", "old.txt"}));
}

TEST_F(DuplicateRemover, a_copy_modified_after_the_scan_is_skipped_and_reported)
{
    // One letter differs and the length is the same, so the size cannot reveal the edit.
    tree.write(QStringLiteral("old.txt"), "the same wordz, longer\n");
    const ZPDuplicateRemovalOutcome outcome = removeMarked(0);
    EXPECT_EQ(outcome.movedCount, 1);
    EXPECT_EQ(outcome.failures, (QList<ZPRemovalFailure>{{tree.path("old.txt"), QStringLiteral("changed since the scan")}}));
    EXPECT_TRUE(exists("old.txt"));
}

TEST_F(DuplicateRemover, a_copy_replaced_by_a_file_of_the_same_size_and_time_is_skipped)
{
    tree.write(QStringLiteral("saved.txt"), "the same words, longer\n");
    tree.setModified(QStringLiteral("saved.txt"), kMonday.addDays(1));
    // The rename puts another inode under mid.txt while size and modification time still match the
    // scan, so the identity has to give it away.
    ASSERT_EQ(::rename(QFile::encodeName(tree.path("saved.txt")).constData(),
                       QFile::encodeName(tree.path("mid.txt")).constData()), 0);
    const ZPDuplicateRemovalOutcome outcome = removeMarked(0);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].reason, ZPDuplicateRemover::changedReason());
    EXPECT_TRUE(exists("mid.txt"));
}

TEST_F(DuplicateRemover, copies_whose_kept_copy_vanished_are_all_skipped)
{
    // Without the kept copy the two marked ones may be the last, so both must stay.
    QFile::remove(tree.path("new.txt"));
    const ZPDuplicateRemovalOutcome outcome = removeMarked(0);
    EXPECT_EQ(outcome.movedCount, 0);
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.failures[0].reason, QStringLiteral("its kept copy changed since the scan"));
    EXPECT_TRUE(exists("old.txt"));
    EXPECT_TRUE(exists("mid.txt"));
}

TEST_F(DuplicateRemover, one_unchanged_kept_copy_is_enough)
{
    groups[0].files[1].keep = true;  // mid.txt kept too
    // new.txt no longer matches the scan, but mid.txt does, and that is enough to let old.txt go.
    tree.write(QStringLiteral("new.txt"), "edited\n");
    const ZPDuplicateRemovalOutcome outcome = removeMarked(0);
    EXPECT_EQ(outcome.movedCount, 1);
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_FALSE(exists("old.txt"));
}

TEST_F(DuplicateRemover, a_group_with_every_copy_marked_is_counted_and_removed_whole)
{
    for (ZPDuplicateFile &file : groups[1].files)
        file.keep = false;
    const ZPDuplicateRemovalPlan plan = ZPDuplicateRemovalPlan::forGroups({&groups[0], &groups[1]});
    // Group 0 has two marked copies and group 1 now has two, which makes 4; group 1 alone has none
    // kept.
    EXPECT_EQ(plan.fileCount(), 4);
    EXPECT_EQ(plan.groupsLosingEveryCopy, 1);
    EXPECT_EQ(plan.filesLosingEveryCopy, 2);
    // With no kept copy in the group there is nothing to compare against, and the removal goes
    // ahead as marked.
    const ZPDuplicateRemovalOutcome outcome = removeMarked(1);
    EXPECT_EQ(outcome.movedCount, 2);
    EXPECT_FALSE(exists("b1.txt"));
    EXPECT_FALSE(exists("b2.txt"));
}

TEST_F(DuplicateRemover, groups_with_every_copy_kept_add_nothing_to_the_plan)
{
    for (ZPDuplicateFile &file : groups[1].files)
        file.keep = true;
    const ZPDuplicateRemovalPlan plan = ZPDuplicateRemovalPlan::forGroups({&groups[1]});
    EXPECT_TRUE(plan.isEmpty());
    EXPECT_EQ(plan.groupsLosingEveryCopy, 0);
}

TEST_F(DuplicateRemover, without_a_usable_trash_nothing_is_moved_or_deleted)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_TRUE(QDir().mkpath(dataHome));
    // A plain file named Trash takes the place of the folder, so none can be created there.
    QFile blocker(dataHome + QStringLiteral("/Trash"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ZPDuplicateRemovalOutcome outcome = removeMarked(0);
    EXPECT_EQ(outcome.movedCount, 0);
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.failures[0].reason, QStringLiteral("no Trash on this drive"));
    EXPECT_TRUE(exists("old.txt"));
    EXPECT_TRUE(exists("mid.txt"));
    // A Trash path that came out empty or relative could leave a files folder in the working
    // directory.
    EXPECT_TRUE(QDir(QDir::currentPath()).entryList({QStringLiteral("files")}).isEmpty());
}

TEST_F(DuplicateRemover, a_raised_stop_flag_leaves_the_remaining_copies)
{
    // The flag is up before the call, so no copy gets moved.
    const std::atomic_bool stop{true};
    const ZPDuplicateRemovalOutcome outcome =
        ZPDuplicateRemover::moveToTrash(ZPDuplicateRemovalPlan::forGroups({&groups[0]}), stop, {});
    EXPECT_EQ(outcome.movedCount, 0);
    EXPECT_TRUE(exists("old.txt"));
}

} // namespace
