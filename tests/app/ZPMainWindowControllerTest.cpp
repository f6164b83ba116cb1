/*
 * Tests how the main window switches sections and hands work to them, whether it comes from the
 * sidebar, a drop, a history entry or a direct call. Each request is followed to its end: which
 * controller is showing, what locations it received, what the title says and which sidebar row is
 * selected. Most paths here name nothing on disk, so the checks concern routing and state and not
 * the results of a comparison. The history and bookmark stores are shared by the whole process,
 * which is why the fixture resets them around each test.
 */
#include "app/ZPMainWindowController.h"
#include "app/ZPSection.h"
#include "app/ZPSidebarItemView.h"
#include "app/ZPSidebarViewController.h"
#include "duplicates/view/ZPDuplicateFinderViewController.h"
#include "filecompare/ZPFileCompareViewController.h"
#include "foldercompare/view/ZPFolderCompareViewController.h"
#include "store/ZPBookmarkStore.h"
#include "store/ZPHistoryStore.h"
#include "support/ZPScopedDataFolder.h"
#include "support/ZPScopedSettings.h"
#include "ui/ZPDropZoneView.h"
#include "ui/ZPHistoryViewController.h"
#include "ui/ZPLabel.h"
#include "ui/ZPSettingsViewController.h"
#include "ui/ZPStartViewController.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The settings and data folder are declared before the window so that they are in place while it
// is built and until it is destroyed.
class MainWindowTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so the history is loaded again with this test's data
    // folder in place. Bookmarks held since an earlier test are dropped, because some tests below
    // count them.
    void SetUp() override
    {
        ZPHistoryStore::shared()->load();
        ZPBookmarkStore::shared()->stopAll();
    }
    void TearDown() override { ZPBookmarkStore::shared()->stopAll(); }

    static QList<QUrl> locations(std::initializer_list<const char *> paths)
    {
        QList<QUrl> urls;
        for (const char *path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromUtf8(path)));
        return urls;
    }

    // Asks all six rows and does not stop at the first selected one, so two rows selected at once
    // would fail the comparisons. A section without a row is skipped.
    QList<qint64> selectedRows() const
    {
        QList<qint64> selected;
        for (qint64 section = 0; section < 6; ++section) {
            const ZPSidebarItemView *item = m_window.sidebar()->itemForSection(section);
            if (item && item->selected())
                selected.append(section);
        }
        return selected;
    }

    ZPScopedSettings m_settings;
    ZPScopedDataFolder m_data;
    ZPMainWindowController m_window;
};

// The state before any section is asked for: the start page, its row selected, and the plain
// application title in both the window and its title label.
TEST_F(MainWindowTest, starts_on_start_titled_zephyne_at_its_size)
{
    EXPECT_EQ(m_window.currentController(), m_window.startController());
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Zephyne"));
    EXPECT_EQ(m_window.titleLabel()->fullText(), QStringLiteral("Zephyne"));
    EXPECT_EQ(selectedRows(), QList<qint64>{ZPSection::kStart});
    EXPECT_EQ(m_window.minimumSize(), QSize(1020, 680));
    EXPECT_EQ(m_window.sidebar()->width(), 220);
}

// A section with the title it shows when opened directly, without any locations.
struct SectionCase
{
    const char *name;
    qint64 section;
    const char *title;
};

void PrintTo(const SectionCase &value, std::ostream *out)
{
    *out << value.name;
}

class ShowSectionTest : public MainWindowTest, public ::testing::WithParamInterface<SectionCase>
{
};

// The title is checked twice because the window's own title and the label drawn inside it are
// separate values that must agree.
TEST_P(ShowSectionTest, shows_the_section_with_its_title_and_selects_its_row)
{
    m_window.showSection(GetParam().section);
    EXPECT_EQ(m_window.windowTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(m_window.titleLabel()->fullText(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(selectedRows(), QList<qint64>{GetParam().section});
}

INSTANTIATE_TEST_SUITE_P(Sections, ShowSectionTest,
                         ::testing::Values(SectionCase{"start", ZPSection::kStart, "Zephyne"},
                                           SectionCase{"file_compare", ZPSection::kFileCompare, "File Compare"},
                                           SectionCase{"folder_compare", ZPSection::kFolderCompare, "Folder Compare"},
                                           SectionCase{"duplicates", ZPSection::kDuplicateFinder, "Duplicate Finder"},
                                           SectionCase{"history", ZPSection::kHistory, "History"},
                                           SectionCase{"settings", ZPSection::kSettings, "Settings"}),
                         [](const ::testing::TestParamInfo<SectionCase> &info) { return std::string(info.param.name); });

// Goes to Settings first so that "nothing else changed" has something to show: after the unknown
// number 42 the controller and title must still be those of Settings, while the sidebar selection
// is empty.
TEST_F(MainWindowTest, a_section_without_a_row_leaves_no_row_selected_and_changes_nothing_else)
{
    m_window.showSection(ZPSection::kSettings);
    m_window.showSection(42);
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.settingsController()));
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Settings"));
}

// Comparing two folders titles the window with their names. Showing the same section again puts
// the section's own title back but must keep the running comparison, hence the checks on the
// controller and its left folder.
TEST_F(MainWindowTest, showing_the_current_section_only_retitles)
{
    m_window.compareFolders(locations({"/l", "/r"}));
    QWidget *shown = m_window.currentController();
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("l — r"));
    m_window.showSection(ZPSection::kFolderCompare);
    EXPECT_EQ(m_window.currentController(), shown);
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Folder Compare"));
    EXPECT_EQ(m_window.folderCompareController()->leftURL(), QUrl::fromLocalFile(QStringLiteral("/l")));
}

TEST_F(MainWindowTest, empty_title_reads_zephyne)
{
    m_window.setDisplayedTitle(QString());
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Zephyne"));
}

TEST_F(MainWindowTest, sidebar_click_switches_sections)
{
    // The window is sized and shown before the click so that the row has its laid-out width, from
    // which the click position is worked out.
    m_window.resize(1280, 820);
    m_window.show();
    ZPSidebarItemView *row = m_window.sidebar()->itemForSection(ZPSection::kDuplicateFinder);
    // Clicks five pixels from the right edge, at mid-height, to prove that the row reacts across
    // its width and not just on its icon or text.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 5, row->height() / 2));
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.duplicateFinderController()));
    EXPECT_EQ(m_window.sidebar()->selectedSection(), ZPSection::kDuplicateFinder);
}

// A single file fills both sides. A single folder is treated differently, as a later test shows.
TEST_F(MainWindowTest, compare_files_with_one_location_compares_it_with_itself)
{
    m_window.compareFiles(locations({"/a.txt"}));
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.fileCompareController()));
    EXPECT_EQ(m_window.fileCompareController()->leftURL(), QUrl::fromLocalFile(QStringLiteral("/a.txt")));
    EXPECT_EQ(m_window.fileCompareController()->rightURL(), QUrl::fromLocalFile(QStringLiteral("/a.txt")));
}

// Files beyond the second are ignored, and the title is made from the names of the two that were
// used.
TEST_F(MainWindowTest, compare_files_with_three_compares_the_first_two)
{
    m_window.compareFiles(locations({"/a.txt", "/b.txt", "/c.txt"}));
    EXPECT_EQ(m_window.fileCompareController()->leftURL(), QUrl::fromLocalFile(QStringLiteral("/a.txt")));
    EXPECT_EQ(m_window.fileCompareController()->rightURL(), QUrl::fromLocalFile(QStringLiteral("/b.txt")));
    EXPECT_FALSE(m_window.fileCompareController()->isShowingEmptyState());
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("a.txt — b.txt"));
}

TEST_F(MainWindowTest, compare_files_with_none_presents_the_empty_state)
{
    // Fills the section first, so that the empty state has to come from clearing a comparison and
    // not from a section that was never used.
    m_window.compareFiles(locations({"/a.txt", "/b.txt"}));
    m_window.compareFiles({});
    EXPECT_TRUE(m_window.fileCompareController()->isShowingEmptyState());
    EXPECT_TRUE(m_window.fileCompareController()->leftURL().isEmpty());
}

// The same list gives two results: a comparison has two sides and leaves out "/three", while a
// scan takes any number of folders and keeps their order.
TEST_F(MainWindowTest, three_folders_compare_the_first_two_but_scan_all_three)
{
    const QList<QUrl> folders = locations({"/one", "/two", "/three"});
    m_window.compareFolders(folders);
    EXPECT_EQ(m_window.folderCompareController()->rightURL(), QUrl::fromLocalFile(QStringLiteral("/two")));
    m_window.scanDuplicates(folders);
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.duplicateFinderController()));
    EXPECT_EQ(m_window.duplicateFinderController()->folders(), folders);
}

// One folder is too few for a comparison and is not compared with itself, unlike one file. An
// empty list has the same effect on a scan.
TEST_F(MainWindowTest, one_folder_for_a_folder_compare_presents_the_empty_state)
{
    m_window.compareFolders(locations({"/one"}));
    EXPECT_TRUE(m_window.folderCompareController()->isShowingEmptyState());
    m_window.scanDuplicates({});
    EXPECT_TRUE(m_window.duplicateFinderController()->isShowingEmptyState());
}

TEST_F(MainWindowTest, start_card_drop_routes_to_the_folder_compare)
{
    m_window.startController()->foldersDropZone()->droppedURLsHandler(locations({"/x", "/y"}));
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.folderCompareController()));
    EXPECT_EQ(m_window.folderCompareController()->leftURL(), QUrl::fromLocalFile(QStringLiteral("/x")));
    // Locations dropped by the user must also reach the bookmark store, where they can be found
    // again by path.
    EXPECT_FALSE(ZPBookmarkStore::shared()->locationForPath(QStringLiteral("/y")).isEmpty());
}

// Kind 1 is a folder comparison. Its two empty paths must still open the section, but nothing may
// be added to the bookmark store for them.
TEST_F(MainWindowTest, reopening_a_folder_entry_with_empty_paths_shows_the_empty_state)
{
    m_window.historyViewControllerDidSelectItem(ZPHistoryItem(1, {QString(), QString()}, QStringLiteral("t")));
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.folderCompareController()));
    EXPECT_TRUE(m_window.folderCompareController()->isShowingEmptyState());
    EXPECT_EQ(ZPBookmarkStore::shared()->count(), 0);
}

// The entry's first argument is its kind, which selects the section: 2 scans for duplicates and 0
// compares files.
TEST_F(MainWindowTest, reopening_entries_runs_them_again_by_kind)
{
    // The empty path in the middle is dropped, so three stored paths give two folders and two
    // bookmarks. The count is read before the next entry is reopened, since that one could add to
    // it.
    m_window.historyViewControllerDidSelectItem(ZPHistoryItem(2, {QStringLiteral("/d1"), QString(), QStringLiteral("/d2")}, QString()));
    EXPECT_EQ(m_window.duplicateFinderController()->folders(), locations({"/d1", "/d2"}));
    EXPECT_EQ(ZPBookmarkStore::shared()->count(), 2);
    m_window.historyViewControllerDidSelectItem(ZPHistoryItem(0, {QStringLiteral("/f1"), QStringLiteral("/f2")}, QString()));
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.fileCompareController()));
    EXPECT_EQ(m_window.fileCompareController()->rightURL(), QUrl::fromLocalFile(QStringLiteral("/f2")));
    QWidget *before = m_window.currentController();
    // Kind 9 belongs to no section, so the window must stay on what it was showing.
    m_window.historyViewControllerDidSelectItem(ZPHistoryItem(9, {QStringLiteral("/z")}, QString()));
    EXPECT_EQ(m_window.currentController(), before);
}

TEST_F(MainWindowTest, showing_history_reloads_its_entries)
{
    // Added after the window was built, so the list can show one row only if opening the section
    // reads the store again.
    ZPHistoryStore::shared()->addItemWithKind(0, {QStringLiteral("/a")}, QStringLiteral("t"));
    m_window.showSection(ZPSection::kHistory);
    EXPECT_EQ(m_window.historyController()->tableView()->count(), 1);
}

// Opening a pair of files from the folder comparison must leave that section and load both into
// the file comparison.
TEST_F(MainWindowTest, folder_compare_can_hand_a_file_pair_to_file_compare)
{
    m_window.folderCompareController()->openFileCompareHandler(QUrl::fromLocalFile(QStringLiteral("/l/a")),
                                                               QUrl::fromLocalFile(QStringLiteral("/r/a")));
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.fileCompareController()));
    EXPECT_EQ(m_window.fileCompareController()->leftURL(), QUrl::fromLocalFile(QStringLiteral("/l/a")));
}

// Starting over does two things: it clears the comparison and returns to the start page. Both are
// checked, since either could happen without the other.
TEST_F(MainWindowTest, starting_over_from_file_compare_returns_to_start)
{
    m_window.compareFiles(locations({"/a", "/b"}));
    m_window.fileCompareController()->startOverHandler();
    EXPECT_EQ(m_window.currentController(), static_cast<QWidget *>(m_window.startController()));
    EXPECT_TRUE(m_window.fileCompareController()->isShowingEmptyState());
}

TEST_F(MainWindowTest, title_stays_centred_and_clear_of_the_edges)
{
    m_window.resize(1280, 820);
    m_window.show();
    // Twenty copies of a 22-character name make 440 characters, far more than fits, so the label
    // has to be held back by its limits.
    m_window.setDisplayedTitle(QStringLiteral("a-very-long-file-name ").repeated(20));
    const QRect title = m_window.titleLabel()->geometry();
    // The title may not begin before 96 nor end within 24 pixels of the right edge; with a central
    // widget 1280 wide, its right side may be at most 1256.
    EXPECT_GE(title.left(), 96);
    EXPECT_LE(title.right(), m_window.centralWidget()->width() - 24);
    // QRect's centre rounds down for even heights. Centred on 14, a label 17 high spans 6 to 22
    // and reports 14, while one 16 high spans 6 to 21 and reports 13, hence the correction by one.
    EXPECT_EQ(title.center().y(), 14 - (title.height() % 2 == 0 ? 1 : 0));
}

} // namespace
