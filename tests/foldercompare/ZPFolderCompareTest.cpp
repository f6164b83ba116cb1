/*
 * Checks how two folders are walked, matched entry by entry and summed into one tree of nodes with
 * counts. Each test writes a left and a right side below a temporary folder, runs the comparison
 * and looks nodes up by relative path. The tests pin down the rules callers depend on: sizes alone
 * decide equality, names match without regard to case but prefer the exact spelling, folders are
 * not counted, and the net size change is right minus left. Later tests cover links, settings
 * changed during the walk, early stops, very deep trees and folders that cannot be read.
 */
#include "ZPFolderTestSupport.h"

#include "foldercompare/ZPFileName.h"
#include "store/ZPAppSettings.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"
#include "support/ZPWithoutAccessOverride.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

using folders::compare;
using folders::find;
using folders::statusOf;

// Two sides in one temporary folder: left/ and right/.
class FolderCompare : public ::testing::Test
{
protected:
    QString left() const { return tree.path(QStringLiteral("left")); }
    QString right() const { return tree.path(QStringLiteral("right")); }
    void writeLeft(const QString &relative, const QByteArray &bytes) { tree.write(QStringLiteral("left/") + relative, bytes); }
    void writeRight(const QString &relative, const QByteArray &bytes) { tree.write(QStringLiteral("right/") + relative, bytes); }
    // Creates both sides, so a side the test never wrote to is an empty folder and not a missing
    // one. Tests that need a missing folder or other options call compare themselves.
    ZPFolderCompareResult run()
    {
        tree.makeFolder(QStringLiteral("left"));
        tree.makeFolder(QStringLiteral("right"));
        return compare(left(), right());
    }

    ZPTempTree tree;
};

TEST_F(FolderCompare, two_empty_folders_give_an_empty_tree_and_zero_counts)
{
    const ZPFolderCompareResult result = run();
    EXPECT_TRUE(result.root->children.empty());
    EXPECT_EQ(result.totalCount, 0);
    EXPECT_EQ(result.netSizeChange, 0);
    // The root takes its name from the left folder.
    EXPECT_EQ(result.root->name, QStringLiteral("left"));
    EXPECT_EQ(result.root->leftPath(), left());
    EXPECT_EQ(result.root->rightPath(), right());
}

TEST_F(FolderCompare, root_is_named_after_the_left_folder_even_with_a_trailing_slash)
{
    const ZPFolderCompareResult result = run();
    // With a trailing slash the text after the last separator is empty, so the name cannot simply
    // be cut from there.
    EXPECT_EQ(compare(left() + QStringLiteral("/"), right()).root->name, QStringLiteral("left"));
    EXPECT_TRUE(result.root->isDirectory);
}

TEST_F(FolderCompare, missing_left_folder_makes_every_right_entry_right_only)
{
    writeRight(QStringLiteral("d/a.txt"), "abc");
    // A folder that does not exist counts as empty instead of failing the comparison. The one file
    // gives a count of 1 and a net change of +3 bytes; its folder d is not counted.
    const ZPFolderCompareResult result = compare(tree.path(QStringLiteral("nowhere")), right());
    EXPECT_EQ(statusOf(result, QStringLiteral("d")), ZPFolderStatus::RightOnly);
    EXPECT_EQ(statusOf(result, QStringLiteral("d/a.txt")), ZPFolderStatus::RightOnly);
    EXPECT_EQ(result.rightOnlyCount, 1);
    EXPECT_EQ(result.netSizeChange, 3);
}

TEST_F(FolderCompare, same_folder_on_both_sides_is_identical_throughout)
{
    writeLeft(QStringLiteral("a/b/c.txt"), "1");
    writeLeft(QStringLiteral("d.txt"), "22");
    // Comparing a folder with itself gives 2, not 4: a matched pair counts once.
    const ZPFolderCompareResult result = compare(left(), left());
    EXPECT_EQ(result.identicalCount, 2);
    EXPECT_EQ(result.totalCount, 2);
    EXPECT_EQ(statusOf(result, QStringLiteral("a")), ZPFolderStatus::Identical);
    EXPECT_EQ(statusOf(result, QStringLiteral("a/b")), ZPFolderStatus::Identical);
}

TEST_F(FolderCompare, sizes_alone_decide_identical_and_different)
{
    // The bytes differ but the sizes agree, so this pair is identical at this stage; contents are
    // not read.
    writeLeft(QStringLiteral("same-size.txt"), "aaaa");
    writeRight(QStringLiteral("same-size.txt"), "bbbb");
    writeLeft(QStringLiteral("a.txt"), QByteArray(10, 'x'));
    writeRight(QStringLiteral("a.txt"), QByteArray(12, 'x'));
    const ZPFolderCompareResult result = run();
    EXPECT_EQ(statusOf(result, QStringLiteral("same-size.txt")), ZPFolderStatus::Identical);
    EXPECT_EQ(statusOf(result, QStringLiteral("a.txt")), ZPFolderStatus::Different);
    EXPECT_EQ(result.differentCount, 1);
    EXPECT_EQ(result.identicalCount, 1);
    // 12 bytes on the right minus 10 on the left; the equal-sized pair adds nothing.
    EXPECT_EQ(result.netSizeChange, 2);
}

TEST_F(FolderCompare, matching_ignores_case_and_keeps_the_left_spelling)
{
    writeLeft(QStringLiteral("Report.TXT"), "12");
    writeRight(QStringLiteral("report.txt"), "34");
    const ZPFolderCompareResult result = run();
    ASSERT_EQ(result.root->children.size(), 1u);
    EXPECT_EQ(result.root->children.front()->name, QStringLiteral("Report.TXT"));
    EXPECT_EQ(result.root->children.front()->status, ZPFolderStatus::Identical);
    // The node shows the left name, but its right path must keep the right spelling, or the file
    // could not be opened on a file system that tells case apart.
    EXPECT_EQ(result.root->children.front()->rightPath(), tree.path(QStringLiteral("right/report.txt")));
}

TEST_F(FolderCompare, left_only_folder_counts_its_files_not_itself)
{
    writeLeft(QStringLiteral("gone/1"), "a");
    writeLeft(QStringLiteral("gone/2"), "bb");
    writeLeft(QStringLiteral("gone/3"), "ccc");
    const ZPFolderCompareResult result = run();
    EXPECT_EQ(statusOf(result, QStringLiteral("gone")), ZPFolderStatus::LeftOnly);
    EXPECT_EQ(statusOf(result, QStringLiteral("gone/2")), ZPFolderStatus::LeftOnly);
    EXPECT_EQ(result.leftOnlyCount, 3);
    EXPECT_EQ(result.totalCount, 3);
    // Left-only files count as removed: 1 + 2 + 3 bytes give -6.
    EXPECT_EQ(result.netSizeChange, -6);
}

TEST_F(FolderCompare, one_deep_right_only_file_makes_every_folder_above_it_different)
{
    writeLeft(QStringLiteral("a/b/c/keep.txt"), "k");
    writeRight(QStringLiteral("a/b/c/keep.txt"), "k");
    writeRight(QStringLiteral("a/b/c/new.txt"), "n");
    const ZPFolderCompareResult result = run();
    EXPECT_EQ(statusOf(result, QStringLiteral("a/b/c/new.txt")), ZPFolderStatus::RightOnly);
    for (const char *folder : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(statusOf(result, QString::fromLatin1(folder)), ZPFolderStatus::Different) << folder;
    // The root's own status is not rolled up from below: it stays Identical even though the folder
    // a right under it is Different. Use the counts to judge the whole comparison.
    EXPECT_EQ(result.root->status, ZPFolderStatus::Identical);
}

TEST_F(FolderCompare, folder_empty_on_both_sides_is_identical)
{
    tree.makeFolder(QStringLiteral("left/empty"));
    tree.makeFolder(QStringLiteral("right/empty"));
    EXPECT_EQ(statusOf(run(), QStringLiteral("empty")), ZPFolderStatus::Identical);
}

TEST_F(FolderCompare, file_on_one_side_and_folder_on_the_other_is_an_uncounted_folder_node)
{
    writeLeft(QStringLiteral("thing"), "12345");
    writeRight(QStringLiteral("thing/inside.txt"), "x");
    const ZPFolderCompareResult result = run();
    const ZPFolderNode *thing = find(*result.root, QStringLiteral("thing"));
    ASSERT_NE(thing, nullptr);
    // The folder side decides the kind of node, yet both paths are set, so code that opens the
    // left path must be ready to find a file there.
    EXPECT_TRUE(thing->isDirectory);
    EXPECT_FALSE(thing->leftPath().isEmpty());
    EXPECT_FALSE(thing->rightPath().isEmpty());
    EXPECT_EQ(thing->status, ZPFolderStatus::Different);
    // Only inside.txt counts. The 5 bytes of the left file enter neither the total nor the net
    // change, which is just the 1 byte on the right.
    EXPECT_EQ(result.totalCount, 1);
    EXPECT_EQ(result.netSizeChange, 1);
}

TEST_F(FolderCompare, folder_spelled_differently_gets_a_second_node_for_right_only_entries)
{
    writeLeft(QStringLiteral("Docs/a.txt"), "a");
    writeRight(QStringLiteral("docs/a.txt"), "a");
    writeRight(QStringLiteral("docs/new.txt"), "n");
    // Files pair up across Docs and docs, but a right-only file is filed under the right spelling,
    // which gives a second folder node next to the matched one.
    const ZPFolderCompareResult result = run();
    EXPECT_EQ(statusOf(result, QStringLiteral("Docs/a.txt")), ZPFolderStatus::Identical);
    const ZPFolderNode *second = find(*result.root, QStringLiteral("docs"));
    ASSERT_NE(second, nullptr);
    // This node exists only to hold the right-only entries and has no path on either side, so a
    // folder node cannot be assumed to have one.
    EXPECT_TRUE(second->leftPath().isEmpty());
    EXPECT_TRUE(second->rightPath().isEmpty());
    EXPECT_EQ(second->status, ZPFolderStatus::Different);
    EXPECT_EQ(statusOf(result, QStringLiteral("docs/new.txt")), ZPFolderStatus::RightOnly);
}

TEST_F(FolderCompare, right_only_entries_deep_below_a_respelled_folder_keep_their_right_paths)
{
    writeLeft(QStringLiteral("Docs/Sub/a.txt"), "a");
    writeRight(QStringLiteral("docs/Sub/a.txt"), "a");
    writeRight(QStringLiteral("docs/Sub/new.txt"), "n");
    const ZPFolderCompareResult result = run();
    const ZPFolderNode *matched = find(*result.root, QStringLiteral("Docs/Sub/a.txt"));
    ASSERT_NE(matched, nullptr);
    // Each path keeps the spelling of its own side all the way up, even though the node is filed
    // under the left one.
    EXPECT_EQ(matched->leftPath(), tree.path(QStringLiteral("left/Docs/Sub/a.txt")));
    EXPECT_EQ(matched->rightPath(), tree.path(QStringLiteral("right/docs/Sub/a.txt")));
    const ZPFolderNode *added = find(*result.root, QStringLiteral("docs/Sub/new.txt"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->status, ZPFolderStatus::RightOnly);
    EXPECT_EQ(added->rightPath(), tree.path(QStringLiteral("right/docs/Sub/new.txt")));
    EXPECT_TRUE(added->leftPath().isEmpty());
    // One matched pair and one right-only file; the additional folder nodes do not count.
    EXPECT_EQ(result.totalCount, 2);
}

TEST_F(FolderCompare, entries_below_a_followed_link_are_read_at_the_target_and_reached_through_the_link)
{
    const QString target = tree.write(QStringLiteral("outside/inner.txt"), "abc");
    writeRight(QStringLiteral("linked/inner.txt"), "abc");
    tree.makeFolder(QStringLiteral("left"));
    tree.symlink(QStringLiteral("left/linked"), tree.path(QStringLiteral("outside")));
    ZPScanOptions options;
    options.followSymlinks = true;
    const ZPFolderCompareResult result = compare(left(), right(), options);
    const ZPFolderNode *inner = find(*result.root, QStringLiteral("linked/inner.txt"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->status, ZPFolderStatus::Identical);
    // The path for reading is the real location of the target, with links resolved. The temporary
    // folder may itself be reached through a link, so the expected value is resolved too.
    EXPECT_EQ(inner->leftPath(), QDir(target).canonicalPath());
    // The entry path goes through the link and tells where the file stands in the compared tree.
    // On the right, where there is no link, both paths are equal.
    EXPECT_EQ(inner->leftEntryPath(), tree.path(QStringLiteral("left/linked/inner.txt")));
    EXPECT_EQ(inner->rightPath(), tree.path(QStringLiteral("right/linked/inner.txt")));
    EXPECT_EQ(inner->rightEntryPath(), inner->rightPath());
}

// The names of one folder share one string: each still ends where it ends,
// and changing one leaves the others alone.
TEST_F(FolderCompare, names_read_from_one_folder_stay_apart)
{
    writeLeft(QStringLiteral("alpha.txt"), "a");
    writeLeft(QStringLiteral("b\u00e9ta.txt"), "b");
    writeLeft(QStringLiteral("gamma.txt"), "g");
    const ZPFolderCompareResult result = run();
    ASSERT_EQ(result.root->children.size(), 3u);
    for (const auto &child : result.root->children) {
        const char16_t *characters = reinterpret_cast<const char16_t *>(child->name.utf16());
        // The length is counted up to the first zero character, so it matches the size only if the
        // name is terminated at its own end and does not run on into the next name. For the
        // accented one both are 8 UTF-16 units, though it takes 9 bytes in UTF-8.
        EXPECT_EQ(std::char_traits<char16_t>::length(characters), size_t(child->name.size()));
    }
    ZPFolderNode &first = *result.root->children.front();
    // Appending and overwriting a character must first give this name its own storage; otherwise
    // the change would show in its neighbours.
    first.name.append(QStringLiteral("-renamed"));
    first.name[0] = QLatin1Char('A');
    EXPECT_EQ(first.name, QStringLiteral("Alpha.txt-renamed"));
    EXPECT_EQ(result.root->children.at(1)->name, QStringLiteral("b\u00e9ta.txt"));
    EXPECT_EQ(result.root->children.at(2)->name, QStringLiteral("gamma.txt"));
}

TEST_F(FolderCompare, names_differing_only_in_case_on_one_side_are_both_compared)
{
    writeLeft(QStringLiteral("Notes.txt"), "12345");
    writeLeft(QStringLiteral("notes.txt"), "1234567");
    writeRight(QStringLiteral("notes.txt"), "1234567");
    const ZPFolderCompareResult result = run();
    // The exact spelling wins over a match that ignores case. Had Notes.txt taken the partner
    // first, the result would be a 5 to 7 byte difference and a left-only notes.txt.
    EXPECT_EQ(statusOf(result, QStringLiteral("notes.txt")), ZPFolderStatus::Identical);
    EXPECT_EQ(statusOf(result, QStringLiteral("Notes.txt")), ZPFolderStatus::LeftOnly);
    EXPECT_EQ(result.totalCount, 2);
    EXPECT_EQ(result.netSizeChange, -5);
}

TEST_F(FolderCompare, case_twins_on_both_sides_pair_by_exact_spelling)
{
    writeLeft(QStringLiteral("A.txt"), "1");
    writeLeft(QStringLiteral("a.txt"), "22");
    writeRight(QStringLiteral("a.txt"), "22");
    writeRight(QStringLiteral("A.txt"), "1");
    const ZPFolderCompareResult result = run();
    // Crossed pairs would compare 1 byte with 2 and be different, so two identical files prove the
    // pairing. The sides are written in opposite order so that creation order cannot help.
    EXPECT_EQ(result.identicalCount, 2);
    EXPECT_EQ(result.totalCount, 2);
}

TEST_F(FolderCompare, invalid_utf8_name_does_not_match_its_lookalike)
{
    tree.makeFolder(QStringLiteral("left"));
    tree.makeFolder(QStringLiteral("right"));
    // Raw bytes are needed here to put an invalid name on disk. Decoded in the usual way, both
    // names would read the same and wrongly pair up.
    folders::writeRawName(QFile::encodeName(left()), QByteArray("bad\xff.txt"), "left");
    folders::writeRawName(QFile::encodeName(right()), QByteArray("bad\xef\xbf\xbd.txt"), "right");
    const ZPFolderCompareResult result = compare(left(), right());
    EXPECT_EQ(result.leftOnlyCount, 1);
    EXPECT_EQ(result.rightOnlyCount, 1);
}

TEST_F(FolderCompare, unfollowed_link_is_compared_as_a_file_of_the_link_size)
{
    // The link's own size is the length of "target.txt"; the target holds 20 bytes.
    writeLeft(QStringLiteral("target.txt"), QByteArray(20, 't'));
    tree.symlink(QStringLiteral("left/link"), QStringLiteral("target.txt"));
    writeRight(QStringLiteral("target.txt"), QByteArray(20, 't'));
    // As large as the link's target: following the link would give 20 against 20 and Identical,
    // while the link itself gives 10 against 20.
    writeRight(QStringLiteral("link"), QByteArray(20, 't'));
    const ZPFolderCompareResult result = run();
    EXPECT_EQ(statusOf(result, QStringLiteral("link")), ZPFolderStatus::Different);
    EXPECT_EQ(find(*result.root, QStringLiteral("link"))->leftSize, 10u);
}

// With a progress callback both sides are walked on this thread, left first:
// the setting turned on while the left side is walked must not reach the
// right side, which would then show its hidden file as right only.
TEST_F(FolderCompare, a_settings_change_during_the_walk_does_not_reach_the_running_comparison)
{
    ZPScopedSettings settings;
    writeLeft(QStringLiteral(".hidden"), "h");
    writeLeft(QStringLiteral("a.txt"), "a");
    writeRight(QStringLiteral(".hidden"), "h");
    writeRight(QStringLiteral("a.txt"), "a");
    // Called for the entries as they are walked, so the setting changes while the comparison is
    // already under way; turning it on again later has no further effect.
    const auto turnOnHiddenFiles = [&](const QString &) { settings.settings()->setIncludeHiddenFiles(true); };
    const ZPFolderCompareResult result =
        ZPFolderCompareEngine::compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()), turnOnHiddenFiles);
    // Shows that the callback really ran. Without this check the test would also pass if the
    // setting had never changed.
    ASSERT_TRUE(settings.settings()->includeHiddenFiles());
    // Only a.txt is counted; both hidden files stay out, as the setting stood at the start.
    EXPECT_EQ(result.totalCount, 1);
    EXPECT_EQ(result.rightOnlyCount, 0);
    EXPECT_EQ(find(*result.root, QStringLiteral(".hidden")), nullptr);
}

TEST_F(FolderCompare, a_raised_stop_flag_ends_the_walk_with_an_empty_tree)
{
    for (int index = 0; index < 50; ++index) {
        writeLeft(QStringLiteral("d%1/f.txt").arg(index), "l");
        writeRight(QStringLiteral("d%1/f.txt").arg(index), "r");
    }
    std::atomic_bool stop{false};
    // A plain integer is enough because passing a callback keeps the walk on this thread.
    qint64 walked = 0;
    const auto stopAtTheFirstEntry = [&](const QString &) {
        ++walked;
        stop = true;
    };
    const ZPFolderCompareResult result = ZPFolderCompareEngine::compareLeftURL(
        QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()), ZPScanOptions{}, stopAtTheFirstEntry, &stop);
    // The flag is raised inside the first callback, so a second call would mean that it is not
    // checked between entries.
    EXPECT_EQ(walked, 1);
    // A stopped comparison still returns a root, so callers can read the result without a null
    // check; what was walked so far is dropped.
    ASSERT_NE(result.root, nullptr);
    EXPECT_TRUE(result.root->children.empty());
    EXPECT_EQ(result.totalCount, 0);
}

// Writes a file `levels` folders down the chain that makeFoldersBeyondPathLimit
// made below `top`, opening each folder by name inside the one above.
void writeDownTheChain(const QString &top, int levels, const char *name, const QByteArray &bytes)
{
    // Must equal the folder name used when the chain was made, or the first openat fails.
    const std::string folder(250, 'd');
    int descriptor = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && descriptor >= 0; ++level) {
        // Opened relative to the folder above, because the full path would exceed PATH_MAX and be
        // refused. The outer folder is closed only afterwards, so at most two descriptors are open
        // at a time.
        const int inner = ::openat(descriptor, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(descriptor);
        descriptor = inner;
    }
    // Catches a failure at any level, since the loop ends with a negative descriptor. An assertion
    // in a helper leaves only the helper; the calling test goes on.
    ASSERT_GE(descriptor, 0);
    const int file = ::openat(descriptor, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::close(descriptor);
    ASSERT_GE(file, 0);
    EXPECT_EQ(::write(file, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(file);
}

TEST_F(FolderCompare, trees_deeper_than_the_longest_path_are_compared_to_the_bottom)
{
    const QString leftTop = tree.makeFoldersBeyondPathLimit(QStringLiteral("left/deep"));
    const QString rightTop = tree.makeFoldersBeyondPathLimit(QStringLiteral("right/deep"));
    // With a PATH_MAX of 4096 this is 4608 / 250 = 18 levels. Each level adds 251 characters with
    // its slash, so the bottom lies 4518 characters below the top folder, past the limit.
    const int bottom = (PATH_MAX + 512) / 250;
    writeDownTheChain(leftTop, bottom, "last.txt", "left");
    writeDownTheChain(rightTop, bottom, "last.txt", "the right");
    writeDownTheChain(rightTop, bottom - 2, "extra.txt", "x");
    // Many short levels: the walk closes the upper folders and finds them again.
    const QString manyLevels = QStringLiteral("n/").repeated(150);
    writeLeft(manyLevels + QStringLiteral("last.txt"), "left");
    writeRight(manyLevels + QStringLiteral("last.txt"), "the right");
    // Lies in the topmost n folder, so it can be lost if the walk does not find its way back after
    // the deep branch.
    writeRight(QStringLiteral("n/later.txt"), "after the deep walk");
    const ZPFolderCompareResult result = run();
    EXPECT_TRUE(result.unreadable.isEmpty()) << qPrintable(result.unreadable.value(0).reason);
    // The two last.txt pairs differ in size, 4 bytes against 9; extra.txt and later.txt are right
    // only, which makes 4 in all.
    EXPECT_EQ(result.differentCount, 2);
    EXPECT_EQ(result.rightOnlyCount, 2);
    EXPECT_EQ(result.totalCount, 4);
    EXPECT_EQ(statusOf(result, QStringLiteral("deep")), ZPFolderStatus::Different);
    EXPECT_EQ(statusOf(result, manyLevels + QStringLiteral("last.txt")), ZPFolderStatus::Different);
}

// A folder one side cannot read is named, rolls up as Different, and what
// the other side holds below it is not passed off as one-sided; a readable
// sibling is compared as usual.
struct UnreadableCase {
    // Used as the test's name suffix: letters, digits and underscores only.
    const char *name;
    const char *locked;        // below the tree
    const char *lockedFolder;  // its node, "" for the root
    // Files that can still be compared on both sides.
    qint64 totalCount;
};

class FolderCompareUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(FolderCompareUnreadable, is_reported_and_its_counterpart_is_not_one_sided)
{
    ZPTempTree tree;
    for (const char *side : {"left", "right"}) {
        tree.write(QStringLiteral("%1/locked/same.txt").arg(QLatin1String(side)), "s");
        tree.write(QStringLiteral("%1/open/same.txt").arg(QLatin1String(side)), "s");
    }
    // These stand only on the right, below the folder that is locked on the left. Whether the left
    // has them too cannot be known, so they must not count as right only.
    tree.write(QStringLiteral("right/locked/extra.txt"), "e");
    tree.write(QStringLiteral("right/locked/inner/deeper.txt"), "d");
    tree.removePermissions(QString::fromUtf8(GetParam().locked));
    ZPFolderCompareResult result;
    // The superuser is not held back by permission bits, so the comparison runs without that
    // privilege; otherwise the locked folder would be read and nothing reported.
    runWithoutAccessOverride([&] { result = compare(tree.path(QStringLiteral("left")), tree.path(QStringLiteral("right"))); });

    ASSERT_EQ(result.unreadable.size(), 1);
    EXPECT_EQ(result.unreadable[0].path, tree.path(QString::fromUtf8(GetParam().locked)));
    EXPECT_EQ(result.unreadable[0].reason, QStringLiteral("Permission denied"));
    EXPECT_TRUE(result.unreadable[0].isFolder);
    EXPECT_EQ(result.rightOnlyCount, 0);
    EXPECT_EQ(result.totalCount, GetParam().totalCount);
    // Entries below the unreadable folder get no node at all, whichever side they were found on.
    EXPECT_EQ(find(*result.root, QStringLiteral("locked/extra.txt")), nullptr);
    EXPECT_EQ(find(*result.root, QStringLiteral("locked/inner")), nullptr);
    const QString lockedFolder = QString::fromUtf8(GetParam().lockedFolder);
    // The root is checked through the counts alone, since differences below it are not rolled up
    // into its status.
    if (!lockedFolder.isEmpty()) {
        EXPECT_EQ(statusOf(result, lockedFolder), ZPFolderStatus::Different);
    }
}

// With one subfolder locked, open/same.txt is still compared and gives 1. With the whole left
// folder locked nothing can be compared, so the total is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderCompareUnreadable,
    ::testing::Values(UnreadableCase{"a_subfolder", "left/locked", "locked", 1},
                      UnreadableCase{"the_chosen_folder", "left", "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FolderStatusTitle, every_value_has_a_title)
{
    EXPECT_EQ(ZPFolderCompareEngine::statusTitle(qint64(0)), QStringLiteral("Identical"));
    EXPECT_EQ(ZPFolderCompareEngine::statusTitle(qint64(1)), QStringLiteral("Different"));
    EXPECT_EQ(ZPFolderCompareEngine::statusTitle(qint64(2)), QStringLiteral("Left only"));
    EXPECT_EQ(ZPFolderCompareEngine::statusTitle(qint64(3)), QStringLiteral("Right only"));
    // A number outside 0 to 3 falls back to the first title instead of giving an empty text.
    EXPECT_EQ(ZPFolderCompareEngine::statusTitle(qint64(42)), QStringLiteral("Identical"));
}

} // namespace
