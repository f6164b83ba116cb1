/*
 * Checks the history page against the shared history store: row texts, the empty state, layout,
 * clearing and reopening. Tests put items into the store, build the view, which reads the list at
 * that moment, and then look at its rows. Items added later appear only after reload(). The
 * fixture holds a scoped data folder and loads the store around each test, because the store
 * itself is shared by them all.
 */
#include "store/ZPHistoryArchive.h"
#include "store/ZPHistoryStore.h"
#include "support/ZPScopedDataFolder.h"
#include "ui/ZPButton.h"
#include "ui/ZPHistoryViewController.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HistoryViewTest : public ::testing::Test
{
protected:
    // Members are built before SetUp() runs, so the scoped folder is already in place when the
    // store loads.
    void SetUp() override { ZPHistoryStore::shared()->load(); }
    void TearDown() override { ZPHistoryStore::shared()->load(); }

    ZPScopedDataFolder m_data;
};

TEST_F(HistoryViewTest, rows_show_kind_title_date_and_paths_newest_first)
{
    ZPHistoryStore::shared()->addItemWithKind(0, {QStringLiteral("/l/a.txt"), QStringLiteral("/r/a.txt")},
                                              QStringLiteral("a.txt — a.txt"));
    const ZPHistoryItem scan = ZPHistoryStore::shared()->addItemWithKind(
        2, {QStringLiteral("/one"), QStringLiteral("/two"), QStringLiteral("/three")}, QStringLiteral("Duplicates in one"));
    // Built after both items are added, since the view takes its list on construction.
    ZPHistoryViewController view;
    ASSERT_EQ(view.tableView()->count(), 2);
    // The scan was added second, so newest first puts it at the top and the file comparison last.
    EXPECT_EQ(ZPHistoryViewController::titleLine(view.items().first()),
              QStringLiteral("Duplicate Finder  ·  Duplicates in one"));
    EXPECT_EQ(ZPHistoryViewController::subtitleLine(scan),
              ZPTheme::formatDate(scan.date()) + QStringLiteral("   /one  ·  /two  ·  /three"));
    EXPECT_EQ(ZPHistoryViewController::titleLine(view.items().last()),
              QStringLiteral("File Compare  ·  a.txt — a.txt"));
}

TEST_F(HistoryViewTest, an_empty_history_says_so_in_place_of_the_table)
{
    ZPHistoryViewController view;
    view.resize(900, 600);
    view.show();
    EXPECT_TRUE(view.emptyStateLabel()->isVisible());
    EXPECT_FALSE(view.tableView()->isVisible());
    // Layout is settled by posted events, so geometry is read only after they have run.
    QCoreApplication::processEvents();
    EXPECT_LE(view.heading()->geometry().top(), 30) << "the text takes the table's place below the heading";
    ZPHistoryStore::shared()->addItemWithKind(1, {}, QStringLiteral("later"));
    view.reload();
    EXPECT_FALSE(view.emptyStateLabel()->isVisible());
    EXPECT_TRUE(view.tableView()->isVisible());
}

TEST_F(HistoryViewTest, heading_and_button_sit_28_points_from_the_edges)
{
    ZPHistoryViewController view;
    view.resize(900, 600);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.heading()->geometry().left(), 28);
    // right() is the last pixel inside the button: in a 900 wide view, 899 minus 871 gives the 28.
    EXPECT_EQ(view.width() - 1 - view.clearButton()->geometry().right(), 28);
}

TEST_F(HistoryViewTest, kind_labels_fall_back_to_file_compare)
{
    EXPECT_EQ(ZPHistoryViewController::kindLabel(1), QStringLiteral("Folder Compare"));
    // 7 is no listed kind and gets the label that kind 0 has.
    EXPECT_EQ(ZPHistoryViewController::kindLabel(7), QStringLiteral("File Compare"));
}

TEST_F(HistoryViewTest, list_refreshes_only_on_reload)
{
    ZPHistoryViewController view;
    ZPHistoryStore::shared()->addItemWithKind(1, {}, QStringLiteral("later"));
    // The store already holds the item, but the view still shows the list it read when it was
    // built.
    EXPECT_EQ(view.tableView()->count(), 0);
    view.reload();
    EXPECT_EQ(view.tableView()->count(), 1);
}

TEST_F(HistoryViewTest, clear_on_an_empty_history_writes_an_empty_file)
{
    ZPHistoryViewController view;
    view.clearButton()->click();
    EXPECT_EQ(view.tableView()->count(), 0);
    QFile file(m_data.historyFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Decoding the file from disk separates two outcomes: no value means unreadable content, while
    // an empty list is a valid history with nothing in it.
    const std::optional<QList<ZPHistoryItem>> written = ZPHistoryArchive::decode(file.readAll());
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->isEmpty());
}

TEST_F(HistoryViewTest, double_click_on_a_row_reopens_it_and_below_the_rows_does_nothing)
{
    const ZPHistoryItem item = ZPHistoryStore::shared()->addItemWithKind(1, {QStringLiteral("/a")}, QStringLiteral("t"));
    ZPHistoryViewController view;
    view.resize(900, 600);
    view.show();
    QSignalSpy selected(&view, &ZPHistoryViewController::didSelectItem);
    // Item views take mouse input on their viewport, and visualRect() uses the same coordinates.
    QWidget *viewport = view.tableView()->viewport();
    // Sends a plain click first and then the double click, as a real mouse would.
    const auto doubleClick = [viewport](const QPoint &point) {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, point);
    };
    const QRect firstRow = view.tableView()->visualRect(view.tableView()->model()->index(0, 0));
    // 40 pixels below the only row is empty space, so there is no item to open.
    doubleClick(QPoint(viewport->width() - 10, firstRow.bottom() + 40));
    EXPECT_EQ(selected.size(), 0);
    doubleClick(firstRow.center());
    ASSERT_EQ(selected.size(), 1);
    // QSignalSpy keeps each argument as a QVariant, so the item is unpacked before it is compared.
    EXPECT_EQ(selected.first().first().value<ZPHistoryItem>(), item);
    // With one item, row 5 does not exist. The call must send no signal, which leaves the count at
    // 1.
    view.openItem(5);
    EXPECT_EQ(selected.size(), 1);
}

} // namespace
