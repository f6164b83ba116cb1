/*
 * Checks the table of remembered file locations, which can gain an entry either from a URL or from
 * a path that is being accessed. The table is one shared object, so the fixture empties it before
 * and after each test and the counts start from zero.
 */
#include "store/ZPBookmarkStore.h"

#include <gtest/gtest.h>

namespace {

class BookmarkStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { table()->stopAll(); }
    void TearDown() override { table()->stopAll(); }
    static ZPBookmarkStore *table() { return ZPBookmarkStore::shared(); }
};

TEST_F(BookmarkStoreTest, empty_path_is_refused_and_changes_nothing)
{
    EXPECT_FALSE(table()->startAccessingPath(QString()));
    EXPECT_EQ(table()->count(), 0);
}

// A remembered parent folder doesn't cover its children: the path inside it adds a second entry,
// with its own URL.
TEST_F(BookmarkStoreTest, a_path_inside_a_remembered_folder_gets_its_own_entry)
{
    table()->rememberURL(QUrl::fromLocalFile(QStringLiteral("/data/photos")));
    EXPECT_TRUE(table()->startAccessingPath(QStringLiteral("/data/photos/2025")));
    EXPECT_EQ(table()->count(), 2);
    EXPECT_EQ(table()->locationForPath(QStringLiteral("/data/photos/2025")),
              QUrl::fromLocalFile(QStringLiteral("/data/photos/2025")));
}

// Both URL spellings name the same local path, and accessing that path afterwards finds the
// existing entry, so the count stays at 1.
TEST_F(BookmarkStoreTest, remembering_a_path_twice_keeps_one_entry)
{
    table()->rememberURL(QUrl::fromLocalFile(QStringLiteral("/data/a.txt")));
    table()->rememberURL(QUrl(QStringLiteral("file:///data/a.txt")));
    EXPECT_EQ(table()->count(), 1);
    EXPECT_TRUE(table()->startAccessingPath(QStringLiteral("/data/a.txt")));
    EXPECT_EQ(table()->count(), 1);
}

TEST_F(BookmarkStoreTest, empty_and_non_file_locations_are_not_stored)
{
    table()->rememberURL(QUrl());
    table()->rememberURL(QUrl(QStringLiteral("https://host/path")));
    EXPECT_EQ(table()->count(), 0);
}

TEST_F(BookmarkStoreTest, stop_all_empties_the_table)
{
    table()->rememberURL(QUrl::fromLocalFile(QStringLiteral("/a")));
    table()->startAccessingPath(QStringLiteral("/b"));
    table()->stopAll();
    EXPECT_EQ(table()->count(), 0);
}

} // namespace
