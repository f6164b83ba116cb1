/*
 * Exercises what can be done with a finished folder comparison: copying single items, copying the
 * entries found on one side only across to the other, and exporting a merged tree. Tests lay out
 * files in a temporary tree, compare the two sides, sometimes change the disk afterwards to
 * provoke a failure, and then check the files on disk and the error text. The comparison result is
 * a snapshot, so a file removed after it still has a node. Copying goes on past a failed item,
 * while merging stops at the first one.
 */
#include "ZPFolderTestSupport.h"

#include "foldercompare/ZPFileCopier.h"
#include "foldercompare/ZPFileName.h"
#include "support/ZPTempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using folders::compare;
using folders::find;

// Gives a marker text when the file cannot be opened, so that a missing file is not mistaken for
// an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden and system entries are listed too, so a leftover temporary file with a leading dot, a
// broken link or a pipe would show up. A folder that does not exist gives an empty list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Uses lstat, which looks at the link itself; stat would follow it and report the target. A
// missing path gives false.
bool isSymbolicLink(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

class FolderActions : public ::testing::Test
{
protected:
    QString left() const { return tree.path(QStringLiteral("left")); }
    QString right() const { return tree.path(QStringLiteral("right")); }
    QString merged() const { return tree.path(QStringLiteral("merged")); }
    // Creates both sides first, so a test that wrote to only one of them compares against an empty
    // folder rather than a missing one. Options must be set before this call.
    ZPFolderCompareResult run()
    {
        tree.makeFolder(QStringLiteral("left"));
        tree.makeFolder(QStringLiteral("right"));
        return compare(left(), right(), options);
    }
    // Takes just the topmost left-only nodes: a left-only folder is one node that brings its
    // contents along, so its files are not copied a second time on their own.
    bool copyToRight(const ZPFolderCompareResult &result, ZPFolderError *error)
    {
        return ZPFolderCompareEngine::copyNodes(
            ZPFolderCompareEngine::topLevelNodesWithStatus(ZPFolderStatus::LeftOnly, result.root.get()), true, right(),
            error);
    }
    // The merged folder is not created beforehand; the export has to make it.
    bool merge(const ZPFolderCompareResult &result, ZPFolderError *error)
    {
        return ZPFolderCompareEngine::exportMergedTree(result.root.get(), QUrl::fromLocalFile(merged()), error);
    }

    ZPScanOptions options;
    ZPTempTree tree;
};

TEST_F(FolderActions, copy_item_replaces_the_destination_and_leaves_no_temporary_entry)
{
    const QString source = tree.write(QStringLiteral("src.txt"), "new");
    const QString destination = tree.write(QStringLiteral("dst/file.txt"), "old");
    ZPFolderError error;
    ASSERT_TRUE(ZPFolderCompareEngine::copyItemFrom(source, destination, true, &error)) << qPrintable(error.message);
    EXPECT_EQ(contentOf(destination), "new");
    // Listing the whole folder, hidden entries included, shows that nothing used during the
    // replacement was left beside the file.
    EXPECT_EQ(entriesOf(tree.path(QStringLiteral("dst"))), QStringList{QStringLiteral("file.txt")});
}

TEST_F(FolderActions, copy_that_fails_midway_leaves_the_destination_as_it_was)
{
    tree.write(QStringLiteral("src/a.txt"), "a");
    // A named pipe is neither a file, a folder nor a link, so it makes the folder copy fail.
    // Opening one for reading would normally block until a writer appears, so a copier that tried
    // to read it would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("src/pipe"))).constData(), 0600), 0);
    const QString destination = tree.write(QStringLiteral("dst/src/keep.txt"), "precious");
    ZPFolderError error;
    EXPECT_FALSE(ZPFolderCompareEngine::copyItemFrom(tree.path(QStringLiteral("src")), tree.path(QStringLiteral("dst/src")),
                                                     true, &error));
    EXPECT_TRUE(error.message.contains(QLatin1String("pipe"))) << qPrintable(error.message);
    // The destination folder already held a file of its own. It must still be there, and the
    // listing of dst below must show no partial copy next to it.
    EXPECT_EQ(contentOf(destination), "precious");
    EXPECT_EQ(entriesOf(tree.path(QStringLiteral("dst"))), QStringList{QStringLiteral("src")});
}

TEST_F(FolderActions, copy_of_a_vanished_source_names_it_and_keeps_the_destination)
{
    const QString destination = tree.write(QStringLiteral("dst.txt"), "kept");
    ZPFolderError error;
    EXPECT_FALSE(ZPFolderCompareEngine::copyItemFrom(tree.path(QStringLiteral("gone.txt")), destination, true, &error));
    EXPECT_TRUE(error.message.contains(QLatin1String("gone.txt"))) << qPrintable(error.message);
    // This is the system's own text for a missing file, so the message has to carry the cause as
    // well as the path.
    EXPECT_TRUE(error.message.contains(QLatin1String("No such file"))) << qPrintable(error.message);
    EXPECT_EQ(contentOf(destination), "kept");
}

// A log rotated by truncation while it is copied: the copy fails, names the
// change, and what stood at the destination stays.
TEST_F(FolderActions, copy_whose_source_shrinks_part_way_fails_and_keeps_the_destination)
{
    // 3 << 20 is 3,145,728 bytes, far more than the 100 bytes the hook leaves, so the source ends
    // well before the size it had at the start.
    const QString source = tree.write(QStringLiteral("log.txt"), QByteArray(3 << 20, 'x'));
    const QString destination = tree.write(QStringLiteral("dst/log.txt"), "old");
    ZPFileCopier::setBlockCopiedHook([&] { ::truncate(QFile::encodeName(source).constData(), 100); });
    ZPFolderError error;
    // Kept in a variable instead of asserted here: a failing assertion would return from the test
    // with the hook still installed.
    const bool copied = ZPFolderCompareEngine::copyItemFrom(source, destination, true, &error);
    // The hook is set on the class, not on an object, and it refers to the local source path. Left
    // in place, it would run in later tests after that path is gone.
    ZPFileCopier::setBlockCopiedHook({});
    EXPECT_FALSE(copied);
    EXPECT_TRUE(error.message.contains(QLatin1String("changed size while it was copied"))) << qPrintable(error.message);
    EXPECT_TRUE(error.message.contains(QLatin1String("log.txt"))) << qPrintable(error.message);
    EXPECT_EQ(contentOf(destination), "old");
    EXPECT_EQ(entriesOf(tree.path(QStringLiteral("dst"))), QStringList{QStringLiteral("log.txt")});
}

// The destination outer/inner/outer lies inside the source, so a recursive copy would keep meeting
// its own output. The copy has to be refused before anything is put below outer/inner.
TEST_F(FolderActions, a_folder_is_never_copied_into_itself)
{
    tree.write(QStringLiteral("outer/a.txt"), "a");
    ZPFolderError error;
    EXPECT_FALSE(ZPFolderCompareEngine::copyItemFrom(tree.path(QStringLiteral("outer")),
                                                     tree.path(QStringLiteral("outer/inner/outer")), true, &error));
    EXPECT_TRUE(error.message.contains(QLatin1String("into itself"))) << qPrintable(error.message);
    EXPECT_EQ(entriesOf(tree.path(QStringLiteral("outer/inner"))), QStringList());
}

TEST_F(FolderActions, copy_with_an_empty_path_fails_with_missing_path)
{
    ZPFolderError error;
    // Only the source is empty here; a usable destination does not save the call.
    EXPECT_FALSE(ZPFolderCompareEngine::copyItemFrom(QString(), tree.path(QStringLiteral("x")), true, &error));
    EXPECT_EQ(error.domain, QStringLiteral("Zephyne"));
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.message, QStringLiteral("Missing path"));
}

TEST_F(FolderActions, copy_to_right_copies_a_left_only_folder_whole_including_hidden_entries)
{
    tree.write(QStringLiteral("left/only/a.txt"), "a");
    tree.write(QStringLiteral("left/only/.hidden"), "h");
    tree.write(QStringLiteral("left/only/deep/b.txt"), "b");
    // The default scan leaves hidden entries out, yet .hidden must still arrive: the folder is
    // copied as it stands on disk, not from the nodes below it.
    const ZPFolderCompareResult result = run();
    const auto nodes = ZPFolderCompareEngine::topLevelNodesWithStatus(ZPFolderStatus::LeftOnly, result.root.get());
    // One node stands for the folder; a.txt and deep/b.txt are not listed separately.
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes.first()->relativePath(), QStringLiteral("only"));
    ZPFolderError error;
    ASSERT_TRUE(copyToRight(result, &error)) << qPrintable(error.message);
    EXPECT_EQ(contentOf(tree.path(QStringLiteral("right/only/.hidden"))), "h");
    EXPECT_EQ(contentOf(tree.path(QStringLiteral("right/only/deep/b.txt"))), "b");
}

TEST_F(FolderActions, copy_to_right_creates_missing_folders_above_the_item)
{
    tree.write(QStringLiteral("left/x/y/z.txt"), "z");
    tree.makeFolder(QStringLiteral("right/x"));
    // Since x stands on both sides, the topmost left-only node is x/y. It has to land below the
    // existing right/x, keeping its full relative path.
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    ASSERT_TRUE(copyToRight(result, &error)) << qPrintable(error.message);
    EXPECT_EQ(contentOf(tree.path(QStringLiteral("right/x/y/z.txt"))), "z");
}

TEST_F(FolderActions, copy_across_goes_on_after_a_failure_and_reports_it)
{
    tree.write(QStringLiteral("left/a.txt"), "a");
    tree.write(QStringLiteral("left/b.txt"), "b");
    tree.write(QStringLiteral("left/c.txt"), "c");
    const ZPFolderCompareResult result = run();
    auto nodes = ZPFolderCompareEngine::topLevelNodesWithStatus(ZPFolderStatus::LeftOnly, result.root.get());
    ASSERT_EQ(nodes.size(), 3);
    // Removed after the comparison, so its node names a file that is gone. It is the middle one of
    // three, so the check on c.txt shows that copying went on past it.
    QFile::remove(tree.path(QStringLiteral("left/b.txt")));
    ZPFolderError error;
    EXPECT_FALSE(copyToRight(result, &error));
    EXPECT_TRUE(error.message.contains(QLatin1String("b.txt"))) << qPrintable(error.message);
    EXPECT_EQ(contentOf(tree.path(QStringLiteral("right/a.txt"))), "a");
    EXPECT_EQ(contentOf(tree.path(QStringLiteral("right/c.txt"))), "c");
}

TEST_F(FolderActions, copy_into_a_destination_that_cannot_hold_folders_names_the_path)
{
    tree.write(QStringLiteral("left/a.txt"), "a");
    const ZPFolderCompareResult result = run();
    // A path below a regular file can never be created as a folder, whatever the permissions are.
    // The error must name that path, and the file must keep its content.
    const QString notAFolder = tree.write(QStringLiteral("plainfile"), "x");
    ZPFolderError error;
    EXPECT_FALSE(ZPFolderCompareEngine::copyNodes(
        ZPFolderCompareEngine::topLevelNodesWithStatus(ZPFolderStatus::LeftOnly, result.root.get()), true,
        notAFolder + QStringLiteral("/inside"), &error));
    EXPECT_TRUE(error.message.contains(notAFolder)) << qPrintable(error.message);
    EXPECT_EQ(contentOf(notAFolder), "x");
}

TEST_F(FolderActions, copy_across_with_no_destination_fails)
{
    ZPFolderError error;
    // The node list is empty as well, so the missing destination must be reported even when there
    // is nothing to copy.
    EXPECT_FALSE(ZPFolderCompareEngine::copyNodes({}, true, QString(), &error));
    EXPECT_EQ(error.message, QStringLiteral("Missing destination folder"));
}

TEST_F(FolderActions, links_are_copied_as_links_never_followed_out_of_the_tree)
{
    const QString outside = tree.write(QStringLiteral("outside/secret.txt"), "secret");
    tree.write(QStringLiteral("left/only/a.txt"), "a");
    // This link sits inside a left-only folder and is reached by the recursive copy, while
    // top-link is a left-only entry of its own. Both routes must recreate the link; following it
    // would bring secret.txt into the right side.
    tree.symlink(QStringLiteral("left/only/escape"), tree.path(QStringLiteral("outside")));
    tree.symlink(QStringLiteral("left/top-link"), outside);
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    ASSERT_TRUE(copyToRight(result, &error)) << qPrintable(error.message);
    EXPECT_TRUE(isSymbolicLink(tree.path(QStringLiteral("right/only/escape"))));
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("right/only/escape"))).symLinkTarget(), tree.path(QStringLiteral("outside")));
    EXPECT_TRUE(isSymbolicLink(tree.path(QStringLiteral("right/top-link"))));
}

TEST_F(FolderActions, followed_link_is_still_copied_as_a_link)
{
    // With this option the scan looks through the link and sees the folder behind it. The copy
    // must still start from the link's place in the left tree, not from the target's path.
    options.followSymlinks = true;
    tree.write(QStringLiteral("outside/inner.txt"), "in");
    tree.makeFolder(QStringLiteral("left"));
    tree.symlink(QStringLiteral("left/linked"), tree.path(QStringLiteral("outside")));
    const ZPFolderCompareResult result = run();
    ASSERT_EQ(find(*result.root, QStringLiteral("linked"))->status, ZPFolderStatus::LeftOnly);
    ZPFolderError error;
    ASSERT_TRUE(copyToRight(result, &error)) << qPrintable(error.message);
    EXPECT_TRUE(isSymbolicLink(tree.path(QStringLiteral("right/linked"))));
}

// Both names match when case is ignored, so a copy that looked for an existing file that way would
// put one over the other. The test needs a file system that tells case apart.
TEST_F(FolderActions, case_twins_are_both_copied)
{
    tree.write(QStringLiteral("left/Notes.txt"), "upper");
    tree.write(QStringLiteral("left/notes.txt"), "lower");
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    ASSERT_TRUE(copyToRight(result, &error)) << qPrintable(error.message);
    EXPECT_EQ(contentOf(tree.path(QStringLiteral("right/Notes.txt"))), "upper");
    EXPECT_EQ(contentOf(tree.path(QStringLiteral("right/notes.txt"))), "lower");
}

TEST_F(FolderActions, name_that_is_not_utf8_is_copied_to_its_own_bytes_and_never_onto_its_lookalike)
{
    tree.makeFolder(QStringLiteral("left"));
    tree.makeFolder(QStringLiteral("right"));
    const QByteArray nativeLeft = QFile::encodeName(left());
    const QByteArray nativeRight = QFile::encodeName(right());
    // Written by raw bytes because the two names must differ exactly as they do on disk: a stray
    // 0xff on the left, a genuine U+FFFD on the right. If both decoded to the same text, the copy
    // would overwrite the right-hand file.
    folders::writeRawName(nativeLeft, QByteArray("bad\xff.txt"), "from left");
    folders::writeRawName(nativeRight, QByteArray("bad\xef\xbf\xbd.txt"), "lookalike");
    const ZPFolderCompareResult result = compare(left(), right());
    ZPFolderError error;
    ASSERT_TRUE(copyToRight(result, &error)) << qPrintable(error.message);
    EXPECT_EQ(folders::readRawName(nativeRight + "/bad\xff.txt"), "from left");
    EXPECT_EQ(folders::readRawName(nativeRight + "/bad\xef\xbf\xbd.txt"), "lookalike");
}

TEST_F(FolderActions, right_copy_name_keeps_the_extension)
{
    // The suffix goes before the last dot of the file name only, so b.tar.gz splits before .gz. A
    // leading dot, as in .env, starts no extension, and a dot in a folder name, as in dir.d, does
    // not count.
    const std::pair<const char *, const char *> cases[] = {
        {"docs/a.txt", "docs/a (from right).txt"},
        {"b.tar.gz", "b.tar (from right).gz"},
        {"Makefile", "Makefile (from right)"},
        {".env", ".env (from right)"},
        {"dir.d/Makefile", "dir.d/Makefile (from right)"},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(ZPFolderCompareEngine::alternatePathForRightCopy(QString::fromLatin1(path)), QString::fromLatin1(expected));
    // A number greater than one goes inside the brackets; without the argument no number appears.
    EXPECT_EQ(ZPFolderCompareEngine::alternatePathForRightCopy(QStringLiteral("a.txt"), 2),
              QStringLiteral("a (from right 2).txt"));
}

TEST_F(FolderActions, merge_keeps_both_versions_of_a_differing_file)
{
    // The sizes must differ, 5 bytes against 7, because the comparison goes by size; with equal
    // sizes only one version would be exported.
    tree.write(QStringLiteral("left/notes.md"), "left!");
    tree.write(QStringLiteral("right/notes.md"), "right!!");
    tree.write(QStringLiteral("left/same.txt"), "s");
    tree.write(QStringLiteral("right/same.txt"), "s");
    tree.write(QStringLiteral("right/sub/r.txt"), "r");
    tree.makeFolder(QStringLiteral("left/empty"));
    tree.makeFolder(QStringLiteral("right/empty"));
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    ASSERT_TRUE(merge(result, &error)) << qPrintable(error.message);
    // Sorted by name: the space in "notes (from right).md" comes before the dot in "notes.md". The
    // folder that is empty on both sides is exported as well.
    EXPECT_EQ(entriesOf(merged()), (QStringList{QStringLiteral("empty"), QStringLiteral("notes (from right).md"),
                                                QStringLiteral("notes.md"), QStringLiteral("same.txt"),
                                                QStringLiteral("sub")}));
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/notes.md")), "left!");
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/notes (from right).md")), "right!!");
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/sub/r.txt")), "r");
}

TEST_F(FolderActions, merge_takes_the_first_free_right_copy_name)
{
    tree.write(QStringLiteral("left/a.txt"), "left a");
    tree.write(QStringLiteral("right/a.txt"), "right a, longer");
    // Takes the name the right version of a.txt would get first. The right version has to move on
    // to number 2, and the left-only file must not be overwritten.
    tree.write(QStringLiteral("left/a (from right).txt"), "a left-only file");
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    ASSERT_TRUE(merge(result, &error)) << qPrintable(error.message);
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/a (from right).txt")), "a left-only file");
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/a (from right 2).txt")), "right a, longer");
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/a.txt")), "left a");
}

TEST_F(FolderActions, merge_keeps_case_twins_apart)
{
    tree.write(QStringLiteral("left/Notes.txt"), "upper");
    tree.write(QStringLiteral("left/notes.txt"), "lower");
    // Matches both left names when case is ignored, but can be paired with just one of them. Its
    // size differs from both, so whichever it is paired with, it is exported under a third name.
    tree.write(QStringLiteral("right/NOTES.txt"), "right, longer");
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    ASSERT_TRUE(merge(result, &error)) << qPrintable(error.message);
    EXPECT_EQ(entriesOf(merged()).size(), 3);
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/Notes.txt")), "upper");
    EXPECT_EQ(contentOf(merged() + QStringLiteral("/notes.txt")), "lower");
}

TEST_F(FolderActions, merge_leaves_out_what_the_scan_left_out)
{
    // Unlike the copy of a left-only folder, the merge works from the nodes of the comparison, so
    // a file the scan skipped does not reach the merged folder.
    tree.write(QStringLiteral("left/.hidden"), "h");
    tree.write(QStringLiteral("left/seen.txt"), "s");
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    ASSERT_TRUE(merge(result, &error)) << qPrintable(error.message);
    EXPECT_EQ(entriesOf(merged()), QStringList{QStringLiteral("seen.txt")});
}

TEST_F(FolderActions, merge_without_a_destination_fails_and_writes_nothing)
{
    const ZPFolderCompareResult result = run();
    ZPFolderError error;
    // An empty URL and, further down, a null root must each make the export fail without creating
    // the folder.
    EXPECT_FALSE(ZPFolderCompareEngine::exportMergedTree(result.root.get(), QUrl(), &error));
    EXPECT_EQ(error.message, QStringLiteral("Missing merge destination"));
    EXPECT_FALSE(ZPFolderCompareEngine::exportMergedTree(nullptr, QUrl::fromLocalFile(merged()), &error));
    EXPECT_FALSE(QFileInfo::exists(merged()));
}

TEST_F(FolderActions, merge_stops_at_the_first_failure_with_the_path_named)
{
    tree.write(QStringLiteral("left/a.txt"), "a");
    tree.write(QStringLiteral("left/b.txt"), "b");
    const ZPFolderCompareResult result = run();
    QFile::remove(tree.path(QStringLiteral("left/a.txt")));
    ZPFolderError error;
    EXPECT_FALSE(merge(result, &error));
    EXPECT_TRUE(error.message.contains(QLatin1String("a.txt"))) << qPrintable(error.message);
    // Unlike copying across, the merge does not go on: b.txt comes after the failed a.txt and must
    // not have been written.
    EXPECT_FALSE(QFileInfo::exists(merged() + QStringLiteral("/b.txt")));
}

TEST_F(FolderActions, merged_folder_name_is_unique_in_its_directory)
{
    tree.makeFolder(QStringLiteral("into"));
    const QString into = tree.path(QStringLiteral("into"));
    // The name is built from the last parts of the two paths, which need not exist: photos and
    // backup give photos-backup-merged.
    const QString first = ZPFolderCompareEngine::uniqueMergedFolderPathInDirectory(into, QStringLiteral("/x/photos"),
                                                                                   QStringLiteral("/y/backup"));
    EXPECT_EQ(first, into + QStringLiteral("/photos-backup-merged"));
    tree.makeFolder(QStringLiteral("into/photos-backup-merged"));
    // The plain name now exists on disk, so a number is added after a space, starting at 2.
    EXPECT_EQ(ZPFolderCompareEngine::uniqueMergedFolderPathInDirectory(into, QStringLiteral("/x/photos"),
                                                                       QStringLiteral("/y/backup")),
              into + QStringLiteral("/photos-backup-merged 2"));
    // Empty paths fall back to the words left and right.
    EXPECT_EQ(ZPFolderCompareEngine::uniqueMergedFolderPathInDirectory(into, QString(), QString()),
              into + QStringLiteral("/left-right-merged"));
}

} // namespace
