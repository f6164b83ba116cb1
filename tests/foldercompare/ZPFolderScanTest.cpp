/*
 * Checks the two stages that come before a comparison: walking a folder into path records, and
 * placing relative paths in a tree of nodes. The scan tests build a temporary tree, call scan with
 * the options under test, and look at the records through relativesOf for the whole list or
 * recordFor for a single entry. The FolderTree tests need no disk, as they feed paths to
 * nodeForRelative, which fills a root node and a lookup together, and then order the children with
 * sortTree. Root and lookup belong together and must be passed as the same pair on each call.
 */
#include "ZPFolderTestSupport.h"

#include "foldercompare/ZPFileName.h"
#include "support/ZPTempTree.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

ZPPathRecords scan(const QString &folder, const ZPScanOptions &options)
{
    ZPPathRecords records;
    // The set of visited identities starts empty for each scan. Sharing it between calls would let
    // one scan influence what the next one walks into.
    QSet<ZPFileIdentity> visited;
    ZPFolderCompareEngine::enumerateRoot(QUrl::fromLocalFile(folder), QString(), records, visited, {}, options);
    return records;
}

// Returns a pointer into the given list, or null when no record matches. The pointer is usable
// only while that list exists unchanged, so callers keep the records in a variable or copy the
// record at once.
const ZPPathRecord *recordFor(const ZPPathRecords &records, const QString &relative)
{
    for (const ZPPathRecord &record : records) {
        if (record.relative == relative)
            return &record;
    }
    return nullptr;
}

QStringList relativesOf(const ZPPathRecords &records)
{
    QStringList relatives;
    for (const ZPPathRecord &record : records)
        relatives.append(record.relative);
    // Sorted so that the expectations do not depend on the order in which the file system returns
    // entries. The order is by character code: ".env" comes before "visible.txt", and "Notes.txt"
    // before "notes.txt".
    relatives.sort();
    return relatives;
}

struct RelativeCase {
    const char *name;
    const char *path;
    const char *root;
    const char *prefix;
    const char *expected;
};

class RelativePath : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(RelativePath, strips_the_root_and_adds_the_prefix)
{
    const RelativeCase &c = GetParam();
    EXPECT_EQ(ZPFolderCompareEngine::relativePathForURL(QUrl::fromLocalFile(QString::fromUtf8(c.path)),
                                                        QString::fromUtf8(c.root), QString::fromUtf8(c.prefix)),
              QString::fromUtf8(c.expected));
}

// With root /a/b, the path /a/b/c/d.txt leaves c/d.txt, and the prefix link makes it link/c/d.txt.
// The root itself leaves nothing, so the prefix stands alone without a trailing slash.
const RelativeCase kRelativeCases[] = {
    {"below_the_root", "/a/b/c/d.txt", "/a/b", "", "c/d.txt"},
    {"below_the_root_with_prefix", "/a/b/c/d.txt", "/a/b", "link", "link/c/d.txt"},
    {"the_root_itself_with_prefix", "/a/b", "/a/b", "link", "link"},
    {"outside_the_root_is_kept_whole", "/x/y", "/a/b", "", "/x/y"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RelativePath, ::testing::ValuesIn(kRelativeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FolderScan, empty_folder_and_empty_path_give_no_records)
{
    ZPScanOptions options;
    ZPTempTree tree;
    EXPECT_TRUE(scan(tree.root(), options).isEmpty());
    EXPECT_TRUE(scan(QString(), options).isEmpty());
}

TEST(FolderScan, records_relative_and_absolute_paths_type_and_size)
{
    ZPScanOptions options;
    ZPTempTree tree;
    tree.write(QStringLiteral("docs/a.txt"), "12345");
    const ZPPathRecords records = scan(tree.root(), options);
    // ASSERT stops the test here if an entry is missing, before the pointers from recordFor are
    // dereferenced below.
    ASSERT_EQ(relativesOf(records), (QStringList{QStringLiteral("docs"), QStringLiteral("docs/a.txt")}));
    const ZPPathRecord *file = recordFor(records, QStringLiteral("docs/a.txt"));
    EXPECT_FALSE(file->isDirectory);
    EXPECT_EQ(file->size, 5u);
    EXPECT_EQ(file->absolute, tree.path(QStringLiteral("docs/a.txt")));
    const ZPPathRecord *folder = recordFor(records, QStringLiteral("docs"));
    EXPECT_TRUE(folder->isDirectory);
    EXPECT_EQ(folder->size, 0u);
}

TEST(FolderScan, hidden_entries_and_everything_below_them_follow_the_setting)
{
    ZPScanOptions options;
    ZPTempTree tree;
    tree.write(QStringLiteral(".git/config"), "x");
    tree.write(QStringLiteral(".env"), "x");
    tree.write(QStringLiteral("visible.txt"), "x");
    // The name config has no leading dot. It is left out because the folder above it is hidden.
    EXPECT_EQ(relativesOf(scan(tree.root(), options)), QStringList{QStringLiteral("visible.txt")});
    options.includeHidden = true;
    EXPECT_EQ(relativesOf(scan(tree.root(), options)),
              (QStringList{QStringLiteral(".env"), QStringLiteral(".git"), QStringLiteral(".git/config"),
                           QStringLiteral("visible.txt")}));
}

TEST(FolderScan, link_to_the_folder_itself_when_followed_is_a_folder_walked_once)
{
    ZPScanOptions options;
    options.followSymlinks = true;
    ZPTempTree tree;
    tree.write(QStringLiteral("a.txt"), "x");
    tree.symlink(QStringLiteral("self"), tree.root());
    const ZPPathRecords records = scan(tree.root(), options);
    // The link is recorded, but self/a.txt is not, because the folder it leads to is already being
    // walked. Without that stop the list would go on with self/self and deeper.
    EXPECT_EQ(relativesOf(records), (QStringList{QStringLiteral("a.txt"), QStringLiteral("self")}));
    EXPECT_TRUE(recordFor(records, QStringLiteral("self"))->isDirectory);
}

TEST(FolderScan, link_cycle_between_two_folders_ends)
{
    ZPScanOptions options;
    options.followSymlinks = true;
    ZPTempTree tree;
    tree.makeFolder(QStringLiteral("a"));
    tree.makeFolder(QStringLiteral("b"));
    tree.symlink(QStringLiteral("a/to-b"), tree.path(QStringLiteral("b")));
    tree.symlink(QStringLiteral("b/to-a"), tree.path(QStringLiteral("a")));
    const ZPPathRecords records = scan(tree.root(), options);
    // The bound is loose on purpose of order: which folder is entered first decides how the links
    // are expanded. What matters is that the walk ends and that a/to-b is recorded either way.
    EXPECT_LT(records.size(), 12);
    EXPECT_NE(recordFor(records, QStringLiteral("a/to-b")), nullptr);
}

TEST(FolderScan, link_to_a_file_is_the_target_when_followed_and_the_link_otherwise)
{
    ZPScanOptions options;
    ZPTempTree tree;
    // The target lies outside the scanned folder side, so the link is the only way to reach it.
    const QString target = tree.write(QStringLiteral("outside/target.bin"), QByteArray(100, 'x'));
    tree.makeFolder(QStringLiteral("side"));
    const QString link = tree.symlink(QStringLiteral("side/link"), target);

    // The record is copied within this statement, since the list returned by scan is destroyed at
    // its end and a kept pointer would dangle.
    const ZPPathRecord unfollowed = *recordFor(scan(tree.path(QStringLiteral("side")), options), QStringLiteral("link"));
    EXPECT_FALSE(unfollowed.isDirectory);
    // The size of a symbolic link itself is the byte length of the path stored in it, not the 100
    // bytes of the target.
    EXPECT_EQ(unfollowed.size, quint64(target.toUtf8().size()));
    EXPECT_EQ(unfollowed.absolute, link);

    options.followSymlinks = true;
    const ZPPathRecord followed = *recordFor(scan(tree.path(QStringLiteral("side")), options), QStringLiteral("link"));
    EXPECT_FALSE(followed.isDirectory);
    EXPECT_EQ(followed.size, 100u);
    // A followed link carries two paths: absolute is the resolved target, and entryPath is the
    // place where the link was found.
    EXPECT_EQ(followed.absolute, QDir(target).canonicalPath());
    EXPECT_EQ(followed.entryPath, link);
}

TEST(FolderScan, followed_link_to_a_folder_lists_its_entries_below_the_link)
{
    ZPScanOptions options;
    options.followSymlinks = true;
    ZPTempTree tree;
    const QString target = tree.write(QStringLiteral("outside/inner.txt"), "abc");
    tree.makeFolder(QStringLiteral("side"));
    tree.symlink(QStringLiteral("side/linked"), tree.path(QStringLiteral("outside")));
    const ZPPathRecords records = scan(tree.path(QStringLiteral("side")), options);
    // One file has three paths here: the relative path and entryPath run through the link, while
    // absolute points to the real file in outside.
    const ZPPathRecord *inner = recordFor(records, QStringLiteral("linked/inner.txt"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->absolute, QDir(target).canonicalPath());
    EXPECT_EQ(inner->entryPath, tree.path(QStringLiteral("side/linked/inner.txt")));
}

// Needs a case-sensitive file system. Elsewhere the second write would land in the first file and
// leave one record.
TEST(FolderScan, names_differing_only_in_case_are_both_recorded)
{
    ZPScanOptions options;
    ZPTempTree tree;
    tree.write(QStringLiteral("Notes.txt"), "1");
    tree.write(QStringLiteral("notes.txt"), "22");
    EXPECT_EQ(relativesOf(scan(tree.root(), options)), (QStringList{QStringLiteral("Notes.txt"), QStringLiteral("notes.txt")}));
}

TEST(FolderScan, name_that_is_not_utf8_is_listed_with_its_bytes_kept)
{
    ZPScanOptions options;
    ZPTempTree tree;
    // The byte 0xff never occurs in valid UTF-8, so the name is passed as raw bytes. The dot also
    // ends the hex escape; a hex digit in its place would be read as part of it.
    folders::writeRawName(QFile::encodeName(tree.root()), QByteArray("bad\xff.txt"), "x");
    const ZPPathRecords records = scan(tree.root(), options);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(ZPFileName::encode(records.first().relative), QByteArray("bad\xff.txt"));
}

TEST(FolderScan, progress_is_called_once_per_record)
{
    ZPScanOptions options;
    ZPTempTree tree;
    tree.write(QStringLiteral("a/b.txt"), "x");
    QStringList reported;
    ZPPathRecords records;
    QSet<ZPFileIdentity> visited;
    ZPFolderCompareEngine::enumerateRoot(QUrl::fromLocalFile(tree.root()), QString(), records, visited,
                                         [&](const QString &relative) { reported.append(relative); }, options);
    // The list is compared unsorted, so this also fixes the order: a folder is reported before its
    // contents.
    EXPECT_EQ(reported, (QStringList{QStringLiteral("a"), QStringLiteral("a/b.txt")}));
}

TEST(FolderTree, placing_a_path_creates_and_then_reuses_its_ancestors)
{
    ZPFolderNode root;
    ZPFolderCompareEngine::NodeLookup lookup;
    ZPFolderNode *z = ZPFolderCompareEngine::nodeForRelative(QStringLiteral("x/y/z.txt"), lookup, root);
    ASSERT_EQ(root.children.size(), 1u);
    // Children are held through pointers, so x and z stay valid while the second path is placed.
    const ZPFolderNode &x = *root.children.front();
    EXPECT_EQ(x.relativePath(), QStringLiteral("x"));
    EXPECT_TRUE(x.isDirectory);
    EXPECT_TRUE(x.expanded);
    ASSERT_EQ(x.children.size(), 1u);
    EXPECT_EQ(x.children.front()->relativePath(), QStringLiteral("x/y"));
    EXPECT_EQ(z->parent, x.children.front().get());
    EXPECT_EQ(z->name, QStringLiteral("z.txt"));

    ZPFolderCompareEngine::nodeForRelative(QStringLiteral("x/y/w.txt"), lookup, root);
    EXPECT_EQ(root.children.size(), 1u);
    EXPECT_EQ(x.children.front()->children.size(), 2u);
    // The four entries are x, x/y, x/y/z.txt and x/y/w.txt. The root is not among them.
    EXPECT_EQ(lookup.size(), 4);
}

// Keeps the stored order, unlike relativesOf, because the order is what the sorting tests check.
QStringList childNames(const ZPFolderNode &node)
{
    QStringList names;
    for (const auto &child : node.children)
        names.append(child->name);
    return names;
}

TEST(FolderTree, folders_first_then_names_by_numeric_case_insensitive_order)
{
    ZPFolderNode root;
    ZPFolderCompareEngine::NodeLookup lookup;
    for (const char *file : {"b.txt", "a10.txt", "a2.txt"})
        ZPFolderCompareEngine::nodeForRelative(QString::fromLatin1(file), lookup, root);
    // These paths have no children that would make them folders, so the flag is set by hand. It
    // has to be set before sortTree, which places folders first.
    for (const char *folder : {"C", "A"})
        ZPFolderCompareEngine::nodeForRelative(QString::fromLatin1(folder), lookup, root)->isDirectory = true;
    ZPFolderCompareEngine::sortTree(root);
    EXPECT_EQ(childNames(root), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("a2.txt"),
                                             QStringLiteral("a10.txt"), QStringLiteral("b.txt")}));
}

TEST(FolderTree, many_siblings_sort_the_same_way)
{
    ZPFolderNode root;
    ZPFolderCompareEngine::NodeLookup lookup;
    // Inserted from 40 down to 1, so the wanted order cannot come from insertion. Plain text order
    // would put File10.txt after File1.txt and end with File9.txt.
    for (int number = 40; number >= 1; --number)
        ZPFolderCompareEngine::nodeForRelative(QStringLiteral("File%1.txt").arg(number), lookup, root);
    ZPFolderCompareEngine::nodeForRelative(QStringLiteral("dir"), lookup, root)->isDirectory = true;
    ZPFolderCompareEngine::sortTree(root);
    const QStringList names = childNames(root);
    EXPECT_EQ(names.first(), QStringLiteral("dir"));
    EXPECT_EQ(names.at(1), QStringLiteral("File1.txt"));
    EXPECT_EQ(names.at(2), QStringLiteral("File2.txt"));
    EXPECT_EQ(names.last(), QStringLiteral("File40.txt"));
}

} // namespace
