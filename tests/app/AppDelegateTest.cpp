/*
 * Drives a launched AppDelegate through its menus, keys and command line, and reads the outcome
 * from window titles, window pointers and the clipboard. Each test gets a fresh delegate that has
 * already finished launching with no arguments. Menu items are looked up by their visible menu and
 * item titles, so renaming an entry means changing the tables here too. The window tests need a
 * platform that can expose and activate windows, since keys and focus depend on it.
 */
#include "app/AppDelegate.h"
#include "app/ZPAboutWindow.h"
#include "app/ZPFocusedEditing.h"
#include "app/ZPHelpWindow.h"
#include "app/ZPMainWindowController.h"
#include "support/ZPScopedDataFolder.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"
#include "ui/ZPButton.h"
#include "ui/ZPHistoryViewController.h"
#include "ui/ZPSettingsViewController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the delegate is
// created and torn down while the scoped settings and data folder are both in place. Keep
// m_delegate last.
class AppDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override { m_delegate.applicationDidFinishLaunching(ZPCommandLine::parse({})); }

    ZPScopedSettings m_settings;
    ZPScopedDataFolder m_data;
    AppDelegate m_delegate;
};

// One menu entry and the shortcut it must carry. An empty key means that the entry must have no
// shortcut at all. The strings are UTF-8, which matters for the titles ending in an ellipsis
// character.
struct MenuCase
{
    const char *name;
    const char *menu;
    const char *item;
    const char *key;
};

// GoogleTest finds this overload through the argument's type and prints the case's name on failure
// instead of the bytes of its pointers.
void PrintTo(const MenuCase &value, std::ostream *out)
{
    *out << value.name;
}

class MenuItemTest : public AppDelegateTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(MenuItemTest, item_exists_with_its_key)
{
    QAction *item = m_delegate.menuItem(QString::fromUtf8(GetParam().menu), QString::fromUtf8(GetParam().item));
    // An assertion rather than an expectation, because the checks below dereference the item.
    ASSERT_NE(item, nullptr);
    const QKeySequence expected(QString::fromUtf8(GetParam().key));
    // An entry with a key may have further shortcuts besides the expected one, while an entry
    // without a key must have none.
    if (expected.isEmpty())
        EXPECT_TRUE(item->shortcuts().isEmpty());
    else
        EXPECT_TRUE(item->shortcuts().contains(expected)) << item->shortcut().toString().toStdString();
}

// The first field becomes part of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores. That is why the two Settings entries are called settings
// and view_settings.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuItemTest,
    ::testing::Values(MenuCase{"about", "Zephyne", "About Zephyne", ""},
                      MenuCase{"settings", "Zephyne", "Settings…", "Ctrl+,"},
                      MenuCase{"hide", "Zephyne", "Hide Zephyne", "Ctrl+H"},
                      MenuCase{"quit", "Zephyne", "Quit Zephyne", "Ctrl+Q"},
                      MenuCase{"compare_files", "File", "Compare Files…", "Ctrl+O"},
                      MenuCase{"compare_folders", "File", "Compare Folders…", "Ctrl+Shift+O"},
                      MenuCase{"find_duplicates", "File", "Find Duplicates…", "Ctrl+D"},
                      MenuCase{"close", "File", "Close", "Ctrl+W"},
                      MenuCase{"undo", "Edit", "Undo", "Ctrl+Z"},
                      MenuCase{"redo", "Edit", "Redo", "Ctrl+Shift+Z"},
                      MenuCase{"cut", "Edit", "Cut", "Ctrl+X"},
                      MenuCase{"copy", "Edit", "Copy", "Ctrl+C"},
                      MenuCase{"paste", "Edit", "Paste", "Ctrl+V"},
                      MenuCase{"select_all", "Edit", "Select All", "Ctrl+A"},
                      MenuCase{"find", "Edit", "Find…", "Ctrl+F"},
                      MenuCase{"start", "View", "Start", "Ctrl+1"},
                      MenuCase{"file_compare", "View", "File Compare", "Ctrl+2"},
                      MenuCase{"folder_compare", "View", "Folder Compare", "Ctrl+3"},
                      MenuCase{"duplicate_finder", "View", "Duplicate Finder", "Ctrl+4"},
                      MenuCase{"history", "View", "History", "Ctrl+5"},
                      MenuCase{"view_settings", "View", "Settings", "Ctrl+6"},
                      MenuCase{"minimize", "Window", "Minimize", "Ctrl+M"},
                      MenuCase{"zoom", "Window", "Zoom", ""},
                      MenuCase{"bring_all_to_front", "Window", "Bring All to Front", ""},
                      MenuCase{"help", "Help", "Zephyne Help", "F1"}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.name); });

// A key and the window title that proves its section is showing.
struct ViewKeyCase
{
    const char *name;
    const char *key;
    const char *title;
};

void PrintTo(const ViewKeyCase &value, std::ostream *out)
{
    *out << value.name;
}

class ViewKeyTest : public AppDelegateTest, public ::testing::WithParamInterface<ViewKeyCase>
{
};

TEST_P(ViewKeyTest, key_shows_the_section)
{
    ZPMainWindowController *window = m_delegate.mainWindowController();
    // The key is sent to the window itself, so the test stops here if the window does not appear
    // in time.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::keySequence(window, QKeySequence(QString::fromUtf8(GetParam().key)));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(GetParam().title));
}

// Settings is reached by two keys, one for each of its two menu entries. The Start section is
// covered by its own test below.
INSTANTIATE_TEST_SUITE_P(Keys, ViewKeyTest,
                         ::testing::Values(ViewKeyCase{"file_compare", "Ctrl+2", "File Compare"},
                                           ViewKeyCase{"folder_compare", "Ctrl+3", "Folder Compare"},
                                           ViewKeyCase{"duplicate_finder", "Ctrl+4", "Duplicate Finder"},
                                           ViewKeyCase{"history", "Ctrl+5", "History"},
                                           ViewKeyCase{"settings", "Ctrl+6", "Settings"},
                                           ViewKeyCase{"settings_comma", "Ctrl+,", "Settings"}),
                         [](const ::testing::TestParamInfo<ViewKeyCase> &info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, start_key_returns_to_start)
{
    // Leaves the start section first; otherwise the title could already read Zephyne and the test
    // would pass without the menu item doing anything.
    m_delegate.showSettings();
    m_delegate.menuItem(QStringLiteral("View"), QStringLiteral("Start"))->trigger();
    EXPECT_EQ(m_delegate.mainWindowController()->windowTitle(), QStringLiteral("Zephyne"));
}

// Closing the window, by its button or through the delegate, must hide it and not destroy it: the
// test goes on using the same pointer after both.
TEST_F(AppDelegateTest, about_window_is_built_once_and_shown_again_after_closing)
{
    m_delegate.showAbout();
    ZPAboutWindow *about = m_delegate.aboutWindow();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Zephyne"));
    EXPECT_EQ(about->size(), QSize(420, 280));
    EXPECT_EQ(about->okButton()->zpStyle(), ZPButton::kPrimaryStyle);
    about->okButton()->click();
    EXPECT_FALSE(about->isVisible());
    m_delegate.showAbout();
    // The same pointer shows that the second call brought back the existing window instead of
    // building another.
    EXPECT_EQ(m_delegate.aboutWindow(), about);
    EXPECT_TRUE(about->isVisible());
    m_delegate.closeAbout();
    EXPECT_FALSE(about->isVisible());
}

// Help needs no installed copy and no desktop launcher: the page is built in.
TEST_F(AppDelegateTest, help_shows_the_built_in_page)
{
    m_delegate.menuItem(QStringLiteral("Help"), QStringLiteral("Zephyne Help"))->trigger();
    ZPHelpWindow *help = m_delegate.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("zephyne-cli"))) << help->toPlainText().left(200).toStdString();
    // Opens help a second time through the delegate rather than the menu; both routes must lead to
    // the same window.
    m_delegate.showHelp();
    EXPECT_EQ(m_delegate.helpWindow(), help);
}

// The label is a window of its own, outside the delegate's main window, so Copy has to work on
// whatever text widget has the focus.
TEST_F(AppDelegateTest, copy_takes_the_text_selected_in_a_label)
{
    QLabel label(QStringLiteral("/home/someone/report.txt"));
    label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label.show();
    label.activateWindow();
    // Focus takes effect only in the active window, so activation has to be complete before
    // setFocus is called.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&label));
    label.setFocus();
    // The selection starts after the six characters of "/home/" and covers the next seven, which
    // are "someone".
    label.setSelection(6, 7);
    // Emptied so that text left over from earlier cannot satisfy the check.
    QApplication::clipboard()->clear();
    m_delegate.menuItem(QStringLiteral("Edit"), QStringLiteral("Copy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("someone"));
}

TEST_F(AppDelegateTest, command_line_pair_of_folders_opens_folder_compare)
{
    ZPTempTree tree;
    const QString left = tree.makeFolder(QStringLiteral("left"));
    const QString right = tree.makeFolder(QStringLiteral("right"));
    // The fixture's delegate has already launched with an empty command line, so a second one is
    // needed to launch with operands. The folders are real because the parser tells files from
    // folders by looking at the disk.
    AppDelegate second;
    second.applicationDidFinishLaunching(ZPCommandLine::parse({left, right}));
    EXPECT_EQ(second.mainWindowController()->windowTitle(), QStringLiteral("left — right"));
}

} // namespace
