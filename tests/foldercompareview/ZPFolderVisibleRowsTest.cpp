/*
 * Checks which nodes of a compared tree become table rows, in what order and at what depth, for a
 * given filter, search text and set of collapsed folders. A table of cases runs against one
 * hand-written tree that is built afresh for each case, so collapsing a folder in one can't affect
 * another. Separate tests cover expanding again, depths and empty input. The cases together spell
 * out how folders are treated, which differs from files: a folder may be listed without matching
 * the search.
 */
#include "ZPFolderTreeFixture.h"

#include "foldercompare/view/ZPFolderVisibleRows.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Status = ZPFolderStatus;

// Each status and nesting level has a purpose: docs holds a left only folder and file, photos is
// identical throughout, and zeta.txt is the sole right only entry. Nodes start expanded.
std::shared_ptr<ZPFolderNode> sampleTree()
{
    return makeFolderTree({
        {QStringLiteral("docs/"), Status::Different},
        {QStringLiteral("docs/old/"), Status::LeftOnly},
        {QStringLiteral("docs/old/draft.txt"), Status::LeftOnly},
        {QStringLiteral("docs/notes.txt"), Status::LeftOnly},
        {QStringLiteral("docs/readme.md"), Status::Identical},
        {QStringLiteral("photos/"), Status::Identical},
        {QStringLiteral("photos/a.jpg"), Status::Identical},
        {QStringLiteral("report.txt"), Status::Different},
        {QStringLiteral("zeta.txt"), Status::RightOnly},
    });
}

QStringList pathsOf(const std::vector<ZPFolderRow> &rows)
{
    QStringList paths;
    for (const ZPFolderRow &row : rows)
        paths.append(row.node->relativePath());
    return paths;
}

// One input and its expected paths. The name also becomes part of the test name, so it must be
// unique and use only letters, digits and underscores.
struct RowsCase {
    const char *name;
    ZPFolderFilter filter;
    const char *search;
    QStringList collapsed;
    QStringList expected;
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct. It must stay in the same namespace as RowsCase.
void PrintTo(const RowsCase &rowsCase, std::ostream *out)
{
    *out << rowsCase.name;
}

class VisibleRowsTest : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P(VisibleRowsTest, lists_the_rows_in_display_order)
{
    const RowsCase &rowsCase = GetParam();
    const std::shared_ptr<ZPFolderNode> root = sampleTree();
    // Each collapsed path must exist in the sample tree, since the node found is used without a
    // check for null.
    for (const QString &path : rowsCase.collapsed)
        findFolderNode(*root, path)->expanded = false;
    const ZPFolderVisibleRows rows(root);
    EXPECT_EQ(pathsOf(rows.rows(rowsCase.filter, QString::fromUtf8(rowsCase.search))), rowsCase.expected);
}

// Display order of the whole tree: a folder, then everything below it, then its next sibling.
const QStringList kEverything = {
    QStringLiteral("docs"),        QStringLiteral("docs/old"),     QStringLiteral("docs/old/draft.txt"),
    QStringLiteral("docs/notes.txt"), QStringLiteral("docs/readme.md"), QStringLiteral("photos"),
    QStringLiteral("photos/a.jpg"), QStringLiteral("report.txt"),  QStringLiteral("zeta.txt"),
};

// An expanded left only folder is listed whatever its name, so docs/old appears for the search
// notes. Collapsed, it has to match by name and drops out. The folder docs is Different, yet it
// stays under Left only when collapsed, because it holds draft.txt. Under All, the search txt
// keeps photos although a.jpg misses it, but removes readme.md.
INSTANTIATE_TEST_SUITE_P(
    FilterAndSearch, VisibleRowsTest,
    ::testing::Values(
        RowsCase{"all_without_search_lists_every_node", ZPFolderFilter::All, "", {}, kEverything},
        RowsCase{"left_only_with_search_hides_left_only_files_whose_names_miss_it",
                 ZPFolderFilter::LeftOnly,
                 "draft",
                 {},
                 {QStringLiteral("docs"), QStringLiteral("docs/old"), QStringLiteral("docs/old/draft.txt")}},
        RowsCase{"left_only_expanded_left_only_folder_passes_the_name_test",
                 ZPFolderFilter::LeftOnly,
                 "notes",
                 {},
                 {QStringLiteral("docs"), QStringLiteral("docs/old"), QStringLiteral("docs/notes.txt")}},
        RowsCase{"left_only_collapsed_folder_holding_a_match_is_listed_without_children",
                 ZPFolderFilter::LeftOnly,
                 "draft",
                 {QStringLiteral("docs")},
                 {QStringLiteral("docs")}},
        RowsCase{"left_only_collapsed_left_only_folder_must_match_the_name",
                 ZPFolderFilter::LeftOnly,
                 "notes",
                 {QStringLiteral("docs/old")},
                 {QStringLiteral("docs"), QStringLiteral("docs/notes.txt")}},
        RowsCase{"all_with_search_lists_folders_at_listed_levels_and_matching_files",
                 ZPFolderFilter::All,
                 "txt",
                 {},
                 {QStringLiteral("docs"), QStringLiteral("docs/old"), QStringLiteral("docs/old/draft.txt"),
                  QStringLiteral("docs/notes.txt"), QStringLiteral("photos"), QStringLiteral("report.txt"),
                  QStringLiteral("zeta.txt")}},
        RowsCase{"search_ignores_letter_case",
                 ZPFolderFilter::LeftOnly,
                 "DRAFT",
                 {},
                 {QStringLiteral("docs"), QStringLiteral("docs/old"), QStringLiteral("docs/old/draft.txt")}},
        RowsCase{"different_lists_folders_only_when_they_differ_or_hold_a_difference",
                 ZPFolderFilter::Different,
                 "",
                 {},
                 {QStringLiteral("docs"), QStringLiteral("report.txt")}},
        RowsCase{"right_only_lists_no_folder_without_a_right_only_entry",
                 ZPFolderFilter::RightOnly,
                 "",
                 {},
                 {QStringLiteral("zeta.txt")}},
        RowsCase{"search_matching_nothing_under_a_filter_lists_nothing",
                 ZPFolderFilter::Different,
                 "nothing-has-this",
                 {QStringLiteral("docs"), QStringLiteral("photos")},
                 {}},
        RowsCase{"collapsed_folder_hides_everything_below_it",
                 ZPFolderFilter::All,
                 "",
                 {QStringLiteral("docs")},
                 {QStringLiteral("docs"), QStringLiteral("photos"), QStringLiteral("photos/a.jpg"),
                  QStringLiteral("report.txt"), QStringLiteral("zeta.txt")}}),
    [](const ::testing::TestParamInfo<RowsCase> &info) { return std::string(info.param.name); });

TEST(VisibleRows, expanding_again_restores_the_rows_below_with_their_own_expansion)
{
    const std::shared_ptr<ZPFolderNode> root = sampleTree();
    // Made before the folders are collapsed: the expanded flags are read when rows are asked for,
    // not when this object is built.
    const ZPFolderVisibleRows rows(root);
    findFolderNode(*root, QStringLiteral("docs/old"))->expanded = false;
    findFolderNode(*root, QStringLiteral("docs"))->expanded = false;
    // Opening docs leaves the flag of docs/old as it was, so draft.txt is the one path still
    // missing below.
    findFolderNode(*root, QStringLiteral("docs"))->expanded = true;
    EXPECT_EQ(pathsOf(rows.rows(ZPFolderFilter::All, QString())),
              QStringList({QStringLiteral("docs"), QStringLiteral("docs/old"), QStringLiteral("docs/notes.txt"),
                           QStringLiteral("docs/readme.md"), QStringLiteral("photos"), QStringLiteral("photos/a.jpg"),
                           QStringLiteral("report.txt"), QStringLiteral("zeta.txt")}));
}

TEST(VisibleRows, depth_counts_the_ancestors_below_the_root)
{
    // The caller keeps no pointer to this tree, so the rows object has to hold its own share of
    // it.
    const ZPFolderVisibleRows rows(sampleTree());
    std::vector<int> depths;
    for (const ZPFolderRow &row : rows.rows(ZPFolderFilter::All, QString()))
        depths.push_back(row.depth);
    // In display order: docs is 0, docs/old 1 and its draft.txt 2; the two files in docs go back
    // to 1, and photos starts again at 0.
    EXPECT_EQ(depths, std::vector<int>({0, 1, 2, 1, 1, 0, 1, 0, 0}));
}

// A default object has no root at all, while the empty tree has a root without children. The root
// itself is never a row, so both give an empty list.
TEST(VisibleRows, no_tree_and_an_empty_tree_give_no_rows)
{
    EXPECT_TRUE(ZPFolderVisibleRows().rows(ZPFolderFilter::All, QString()).empty());
    EXPECT_TRUE(ZPFolderVisibleRows(makeFolderTree({})).rows(ZPFolderFilter::All, QStringLiteral("a")).empty());
}

} // namespace
