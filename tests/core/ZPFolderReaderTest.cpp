/*
 * Checks reading a folder against real folders, files and links in a temporary tree. The tests
 * open a reader by path or relative to another reader's descriptor, read its entries and compare
 * types, status and errors with what was put on disk. The last test depends on its order of calls:
 * the child is opened while the parent is open, and the parent can then be suspended and found
 * again through the child's descriptor.
 */
#include "core/ZPFolderReader.h"

#include "support/ZPTempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

namespace {

// Failures are recorded with EXPECT, so a folder that cannot be read gives an empty map and the
// caller's own checks still run. Lookup by name makes the tests independent of the order in which
// the folder lists its entries.
std::map<QByteArray, ZPFolderReader::Entry> entriesByName(const QString &folder, bool includeHidden)
{
    ZPFolderReader reader(QFile::encodeName(folder));
    EXPECT_TRUE(reader.isOpen()) << reader.error();
    std::map<QByteArray, ZPFolderReader::Entry> byName;
    const auto entries = reader.readEntries(includeHidden);
    EXPECT_TRUE(entries.has_value());
    for (const ZPFolderReader::Entry &entry : entries.value_or(std::vector<ZPFolderReader::Entry>{}))
        byName.emplace(entry.name, entry);
    return byName;
}

} // namespace

TEST(FolderReader, lists_entries_with_their_own_type_and_status)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("file.txt"), "12345");
    tree.makeFolder(QStringLiteral("sub"));
    tree.symlink(QStringLiteral("link"), tree.path(QStringLiteral("file.txt")));
    tree.write(QStringLiteral(".hidden"), "h");

    const auto visible = entriesByName(tree.root(), false);
    // ASSERT stops here on a wrong count: file.txt, sub and link make three, and .hidden is left
    // out.
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_EQ(visible.at("file.txt").type, ZPFolderReader::Type::File);
    EXPECT_EQ(visible.at("file.txt").status.st_size, 5);
    EXPECT_EQ(visible.at("sub").type, ZPFolderReader::Type::Folder);
    EXPECT_EQ(visible.at("link").type, ZPFolderReader::Type::Link);
    // The size of a symbolic link is the length of the path it holds, so this fails if the status
    // were that of the 5-byte target.
    EXPECT_EQ(visible.at("link").status.st_size, tree.path(QStringLiteral("file.txt")).toUtf8().size());
    EXPECT_EQ(entriesByName(tree.root(), true).count(".hidden"), 1u);
}

TEST(FolderReader, the_same_folder_by_two_paths_has_one_identity)
{
    ZPTempTree tree;
    tree.makeFolder(QStringLiteral("real"));
    tree.symlink(QStringLiteral("alias"), tree.path(QStringLiteral("real")));
    const ZPFolderReader real(QFile::encodeName(tree.path(QStringLiteral("real"))));
    const ZPFolderReader alias(QFile::encodeName(tree.path(QStringLiteral("alias"))));
    const ZPFolderReader root(QFile::encodeName(tree.root()));
    // These match only if opening the alias leads to the folder behind the link, as a link has an
    // inode of its own.
    EXPECT_EQ(real.identity(), alias.identity());
    EXPECT_FALSE(real.identity() == root.identity());
}

struct OpenFailureCase {
    const char *name;
    const char *path;  // below the tree
    ZPFolderReader::FinalLink finalLink;
    // The errno value expected from error() after the failed open.
    int error;
};

class FolderReaderOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(FolderReaderOpenFailure, tells_why_the_folder_cannot_be_opened)
{
    ZPTempTree tree;
    tree.makeFolder(QStringLiteral("real"));
    tree.symlink(QStringLiteral("alias"), tree.path(QStringLiteral("real")));
    tree.write(QStringLiteral("file.txt"), "x");
    ZPFolderReader reader(QFile::encodeName(tree.path(QString::fromUtf8(GetParam().path))), GetParam().finalLink);
    EXPECT_FALSE(reader.isOpen());
    // A refused link gives ENOTDIR, the same as a plain file, so a caller cannot tell the two
    // apart by this value alone.
    EXPECT_EQ(reader.error(), GetParam().error);
    EXPECT_FALSE(reader.readEntries(true).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderReaderOpenFailure,
    ::testing::Values(OpenFailureCase{"missing", "nowhere", ZPFolderReader::FinalLink::Follow, ENOENT},
                      OpenFailureCase{"a_file", "file.txt", ZPFolderReader::FinalLink::Follow, ENOTDIR},
                      OpenFailureCase{"a_link_refused", "alias", ZPFolderReader::FinalLink::Refuse, ENOTDIR}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FolderReader, opens_a_subfolder_by_name_and_finds_its_parent_again_unless_it_moved)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("parent/child/inner.txt"), "i");
    tree.makeFolder(QStringLiteral("elsewhere"));
    ZPFolderReader parent(QFile::encodeName(tree.path(QStringLiteral("parent"))));
    // The name is looked up below the parent's descriptor, so the parent must still be open here.
    ZPFolderReader child(parent.descriptor(), QByteArrayLiteral("child"), ZPFolderReader::FinalLink::Refuse);
    ASSERT_TRUE(child.isOpen()) << child.error();
    // KeepOpen matters because the child's descriptor is what the parent is found through further
    // down.
    const auto entries = child.readEntries(false, ZPFolderReader::Afterwards::KeepOpen);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().name, QByteArray("inner.txt"));
    EXPECT_TRUE(child.isOpen());

    parent.suspend();
    EXPECT_FALSE(parent.isOpen());
    EXPECT_TRUE(parent.resumeAsParentOf(child.descriptor()));
    EXPECT_TRUE(parent.isOpen());

    parent.suspend();
    // The child's open descriptor follows the folder to its new place, so its parent is now
    // "elsewhere" and no longer the suspended folder.
    ASSERT_EQ(::rename(QFile::encodeName(tree.path(QStringLiteral("parent/child"))).constData(),
                       QFile::encodeName(tree.path(QStringLiteral("elsewhere/child"))).constData()), 0);
    EXPECT_FALSE(parent.resumeAsParentOf(child.descriptor()));
    // Zero tells a parent that has changed from a system call that failed.
    EXPECT_EQ(parent.error(), 0);
    EXPECT_FALSE(parent.isOpen());
}
