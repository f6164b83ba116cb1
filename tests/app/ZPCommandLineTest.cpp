/*
 * Checks how command-line operands turn into a request, a list of absolute file locations or an
 * error message. The parser looks at the disk to tell files, folders and missing paths apart, so
 * every test gets a temporary tree with two files and two folders. Error tests check that the
 * message names the offending path and leave its full wording free, apart from one phrase.
 */
#include "app/ZPCommandLine.h"
#include "support/ZPTempTree.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tree.write(QStringLiteral("a.txt"), "a");
        m_tree.write(QStringLiteral("b.txt"), "b");
        m_tree.makeFolder(QStringLiteral("one"));
        m_tree.makeFolder(QStringLiteral("two"));
        // The current folder belongs to the whole process, and some tests change it. It is saved
        // here and restored in TearDown, before m_tree is destroyed, so that later tests start
        // where this one did.
        m_previousFolder = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(m_previousFolder); }
    QString path(const char *name) const { return m_tree.path(QString::fromUtf8(name)); }

    ZPTempTree m_tree;
    QString m_previousFolder;
};

TEST_F(CommandLineTest, no_operand_opens_start)
{
    EXPECT_EQ(ZPCommandLine::parse({}).request(), ZPCommandLine::Request::Start);
}

// The operands are given as b before a, so sorting them would be noticed. The order decides which
// file is on the left.
TEST_F(CommandLineTest, two_files_are_a_file_compare_in_order)
{
    const ZPCommandLine line = ZPCommandLine::parse({path("b.txt"), path("a.txt")});
    EXPECT_EQ(line.request(), ZPCommandLine::Request::CompareFiles);
    EXPECT_EQ(line.locations(), (QList<QUrl>{QUrl::fromLocalFile(path("b.txt")), QUrl::fromLocalFile(path("a.txt"))}));
}

TEST_F(CommandLineTest, two_folders_are_a_folder_compare)
{
    EXPECT_EQ(ZPCommandLine::parse({path("one"), path("two")}).request(), ZPCommandLine::Request::CompareFolders);
}

// The device is neither a regular file nor a folder, so a plain check for regular files would
// reject it.
TEST_F(CommandLineTest, an_empty_device_counts_as_a_file_as_git_passes_it_for_added_files)
{
    EXPECT_EQ(ZPCommandLine::parse({QStringLiteral("/dev/null"), path("a.txt")}).request(),
              ZPCommandLine::Request::CompareFiles);
}

TEST_F(CommandLineTest, a_file_and_a_folder_is_an_error_naming_both)
{
    const ZPCommandLine line = ZPCommandLine::parse({path("a.txt"), path("one")});
    EXPECT_EQ(line.request(), ZPCommandLine::Request::Error);
    EXPECT_TRUE(line.errorMessage().contains(path("a.txt")));
    EXPECT_TRUE(line.errorMessage().contains(path("one")));
}

TEST_F(CommandLineTest, a_missing_path_is_an_error_naming_it)
{
    const ZPCommandLine line = ZPCommandLine::parse({path("a.txt"), path("gone.txt")});
    EXPECT_EQ(line.request(), ZPCommandLine::Request::Error);
    EXPECT_TRUE(line.errorMessage().contains(path("gone.txt")));
    EXPECT_TRUE(line.errorMessage().contains(QLatin1String("does not exist")));
}

// The third operand repeats the first, which shows that operands are counted as given and not
// after removing duplicates.
TEST_F(CommandLineTest, three_operands_without_duplicates_is_an_error)
{
    EXPECT_EQ(ZPCommandLine::parse({path("a.txt"), path("b.txt"), path("a.txt")}).request(),
              ZPCommandLine::Request::Error);
}

TEST_F(CommandLineTest, duplicates_takes_every_folder_in_order)
{
    const ZPCommandLine line = ZPCommandLine::parse({QStringLiteral("--duplicates"), path("two"), path("one")});
    EXPECT_EQ(line.request(), ZPCommandLine::Request::ScanDuplicates);
    EXPECT_EQ(line.locations(), (QList<QUrl>{QUrl::fromLocalFile(path("two")), QUrl::fromLocalFile(path("one"))}));
}

// A scan needs at least one folder, and a single file among the folders makes the whole request an
// error rather than being skipped.
TEST_F(CommandLineTest, duplicates_refuses_files_and_an_empty_list)
{
    const ZPCommandLine withFile = ZPCommandLine::parse({QStringLiteral("--duplicates"), path("one"), path("a.txt")});
    EXPECT_EQ(withFile.request(), ZPCommandLine::Request::Error);
    EXPECT_TRUE(withFile.errorMessage().contains(path("a.txt")));
    EXPECT_EQ(ZPCommandLine::parse({QStringLiteral("--duplicates")}).request(), ZPCommandLine::Request::Error);
}

TEST_F(CommandLineTest, unknown_options_are_errors_and_double_dash_ends_options)
{
    EXPECT_EQ(ZPCommandLine::parse({QStringLiteral("--frobnicate")}).request(), ZPCommandLine::Request::Error);
    m_tree.write(QStringLiteral("-dash.txt"), "d");
    // The name has to be given relative to the current folder, because an absolute path begins
    // with a slash and could not be mistaken for an option.
    QDir::setCurrent(m_tree.root());
    const ZPCommandLine line = ZPCommandLine::parse({QStringLiteral("--"), QStringLiteral("-dash.txt"), path("a.txt")});
    EXPECT_EQ(line.request(), ZPCommandLine::Request::CompareFiles);
    EXPECT_EQ(line.locations().first(), QUrl::fromLocalFile(path("-dash.txt")));
}

// With the tree's root as the current folder, "a.txt" must become the same location as
// path("a.txt"), so a later change of folder does not alter what it refers to.
TEST_F(CommandLineTest, relative_paths_become_absolute_locations)
{
    QDir::setCurrent(m_tree.root());
    const ZPCommandLine line = ZPCommandLine::parse({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    EXPECT_EQ(line.locations().first(), QUrl::fromLocalFile(path("a.txt")));
}

} // namespace
