/*
 * Builds the main window with its menus and routes menu commands and the parsed command line to
 * it. The look is set by a static method that needs a QApplication;
 * applicationDidFinishLaunching() then creates the window, which the section, menu and lookup
 * methods use without a null check, so it has to run before them. Menu items call back into this
 * object, act on the active window, or send an editing command to the focused widget. The About
 * and Help windows are created at first use as children of the main window and then kept.
 */
#include "app/AppDelegate.h"

#include "app/ZPAboutWindow.h"
#include "app/ZPFocusedEditing.h"
#include "app/ZPHelpWindow.h"
#include "app/ZPMainWindowController.h"
#include "app/ZPSection.h"
#include "store/ZPBookmarkStore.h"
#include "ui/ZPDialog.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>

namespace {

// The menu owns the returned action. An empty key list gives an item without a shortcut.
QAction *addItem(QMenu *menu, const QString &title, const QList<QKeySequence> &keys, std::function<void()> action)
{
    QAction *item = menu->addAction(title);
    item->setShortcuts(keys);
    // Application scope lets the shortcut work while another window of the program, such as Help,
    // is active.
    item->setShortcutContext(Qt::ApplicationShortcut);
    // The menu is the connection's context, so the stored callback is dropped with the menu.
    QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return item;
}

QList<QKeySequence> keys(const QString &sequence)
{
    return {QKeySequence(sequence)};
}

// The platform's bindings for a standard command, always including the one
// the menu shows, which some platforms leave out.
QList<QKeySequence> keys(QKeySequence::StandardKey key, const QString &sequence)
{
    // The shown sequence is removed before it is put in front, so it appears once and first, where
    // QAction takes its primary shortcut from. With bindings F3 and Ctrl+F and Ctrl+F shown, the
    // result is Ctrl+F, F3; with no bindings at all it is Ctrl+F alone.
    QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    const QKeySequence shown(sequence);
    bindings.removeAll(shown);
    bindings.prepend(shown);
    return bindings;
}

} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate()
{
    // The main window has no parent, so it is deleted here; the About and Help windows are its
    // children and go with it.
    delete m_mainWindow;
}

// The style sheet is set through qApp, so the QApplication must already exist.
void AppDelegate::applicationWillFinishLaunching()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(ZPThemeFactory::applicationPalette());
    // Fusion draws menu separators in a shade of the window colour that
    // vanishes on a dark palette.
    qApp->setStyleSheet(QStringLiteral("QMenu::separator { height: 1px; margin: 4px 10px; background: %1; }")
                            .arg(ZPTheme::dropBorder().name()));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/zephyne.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zephyne"));
}

void AppDelegate::applicationDidFinishLaunching(const ZPCommandLine &commandLine)
{
    // The order matters: the menu bar belongs to the window, showWindow() adds the menu's height
    // to the window size, and carryOut() sends its request to a window that is already on screen.
    m_mainWindow = new ZPMainWindowController;
    installMenu(m_mainWindow->menuBar());
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    m_mainWindow->showWindow();
    carryOut(commandLine);
}

void AppDelegate::carryOut(const ZPCommandLine &commandLine)
{
    // Start needs no work because the window's constructor has already selected that section. An
    // error also leaves that section in place, behind the message.
    switch (commandLine.request()) {
    case ZPCommandLine::Request::Start:
        return;
    case ZPCommandLine::Request::CompareFiles:
        return m_mainWindow->compareFiles(commandLine.locations());
    case ZPCommandLine::Request::CompareFolders:
        return m_mainWindow->compareFolders(commandLine.locations());
    case ZPCommandLine::Request::ScanDuplicates:
        return m_mainWindow->scanDuplicates(commandLine.locations());
    case ZPCommandLine::Request::Error:
        ZPDialog::informTitle(QStringLiteral("Cannot open these locations"), commandLine.errorMessage());
        return;
    }
}

// Connected to aboutToQuit. Choosing a history item starts access to its paths in the shared
// store, and this stops them together at the end.
void AppDelegate::applicationWillTerminate()
{
    ZPBookmarkStore::shared()->stopAll();
}

void AppDelegate::showStart() { m_mainWindow->showSection(ZPSection::kStart); }
void AppDelegate::showFile() { m_mainWindow->showSection(ZPSection::kFileCompare); }
void AppDelegate::showFolder() { m_mainWindow->showSection(ZPSection::kFolderCompare); }
void AppDelegate::showDuplicates() { m_mainWindow->showSection(ZPSection::kDuplicateFinder); }
void AppDelegate::showHistory() { m_mainWindow->showSection(ZPSection::kHistory); }
void AppDelegate::showSettings() { m_mainWindow->showSection(ZPSection::kSettings); }

void AppDelegate::menuCompareFiles()
{
    // An empty list, as after a cancelled panel, leaves the current section untouched. A single
    // file is passed on too, and compareFiles() then puts it on both sides.
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(m_mainWindow, true, false, true);
    if (!locations.isEmpty())
        m_mainWindow->compareFiles(locations);
}

void AppDelegate::menuCompareFolders()
{
    // The first two flags are swapped compared with the file chooser. One chosen folder is not
    // enough for a comparison: compareFolders() then shows its empty state.
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(m_mainWindow, false, true, true);
    if (!locations.isEmpty())
        m_mainWindow->compareFolders(locations);
}

void AppDelegate::menuDuplicates()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(m_mainWindow, false, true, true);
    if (!locations.isEmpty())
        m_mainWindow->scanDuplicates(locations);
}

void AppDelegate::showAbout()
{
    // Closing the dialog does not delete it, so the pointer stays valid and later calls show the
    // same dialog again.
    if (!m_aboutWindow) {
        m_aboutWindow = new ZPAboutWindow(m_mainWindow);
        // An open About window must not count as the last window, or it would keep the program
        // running after the main window closes.
        m_aboutWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_aboutWindow->show();
    // show() does nothing for a window that is already visible, so raise() and activateWindow()
    // bring it forward from behind the others.
    m_aboutWindow->raise();
    m_aboutWindow->activateWindow();
}

// Null until showAbout() has run once; after that it returns the dialog even while it is closed.
ZPAboutWindow *AppDelegate::aboutWindow() const
{
    return m_aboutWindow;
}

void AppDelegate::closeAbout()
{
    if (m_aboutWindow)
        m_aboutWindow->close();
}

// Works like showAbout(): one window, created at first use, reused afterwards and left out of the
// decision to quit.
void AppDelegate::showHelp()
{
    if (!m_helpWindow) {
        m_helpWindow = new ZPHelpWindow(m_mainWindow);
        m_helpWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

// The order of these calls is the order of the menus in the bar.
void AppDelegate::installMenu(QMenuBar *menuBar)
{
    installApplicationMenu(menuBar);
    installFileMenu(menuBar);
    installEditMenu(menuBar);
    installViewMenu(menuBar);
    installWindowMenu(menuBar);
    installHelpMenu(menuBar);
}

void AppDelegate::installApplicationMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(QStringLiteral("Zephyne"));
    addItem(menu, QStringLiteral("About Zephyne"), {}, [this] { showAbout(); });
    menu->addSeparator();
    // Settings can also be reached from the View menu with Ctrl+6; both items end in
    // showSettings().
    addItem(menu, QStringLiteral("Settings…"), keys(QKeySequence::Preferences, QStringLiteral("Ctrl+,")),
            [this] { showSettings(); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Hide Zephyne"), keys(QStringLiteral("Ctrl+H")),
            [this] { m_mainWindow->showMinimized(); });
    menu->addSeparator();
    // Quitting makes Qt emit aboutToQuit, which runs applicationWillTerminate().
    addItem(menu, QStringLiteral("Quit Zephyne"), keys(QKeySequence::Quit, QStringLiteral("Ctrl+Q")), [] { QApplication::quit(); });
}

void AppDelegate::installFileMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(QStringLiteral("File"));
    addItem(menu, QStringLiteral("Compare Files…"), keys(QKeySequence::Open, QStringLiteral("Ctrl+O")), [this] { menuCompareFiles(); });
    addItem(menu, QStringLiteral("Compare Folders…"), keys(QStringLiteral("Ctrl+Shift+O")),
            [this] { menuCompareFolders(); });
    addItem(menu, QStringLiteral("Find Duplicates…"), keys(QStringLiteral("Ctrl+D")), [this] { menuDuplicates(); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Close"), keys(QKeySequence::Close, QStringLiteral("Ctrl+W")), [] {
        // Acts on the window in front, so Ctrl+W in Help closes Help and leaves the main window
        // open. The active window is null while another program has the focus.
        if (QWidget *window = QApplication::activeWindow())
            window->close();
    });
}

// The strings are slot names looked up at run time on the focused widget. A misspelt name still
// compiles and simply makes send() return false, which these items ignore.
void AppDelegate::installEditMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(QStringLiteral("Edit"));
    addItem(menu, QStringLiteral("Undo"), keys(QKeySequence::Undo, QStringLiteral("Ctrl+Z")), [] { ZPFocusedEditing::send("undo"); });
    // Redo takes just this one sequence, without the platform's other bindings that Undo includes.
    addItem(menu, QStringLiteral("Redo"), keys(QStringLiteral("Ctrl+Shift+Z")), [] { ZPFocusedEditing::send("redo"); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Cut"), keys(QKeySequence::Cut, QStringLiteral("Ctrl+X")), [] { ZPFocusedEditing::send("cut"); });
    addItem(menu, QStringLiteral("Copy"), keys(QKeySequence::Copy, QStringLiteral("Ctrl+C")), [] { ZPFocusedEditing::send("copy"); });
    addItem(menu, QStringLiteral("Paste"), keys(QKeySequence::Paste, QStringLiteral("Ctrl+V")), [] { ZPFocusedEditing::send("paste"); });
    addItem(menu, QStringLiteral("Select All"), keys(QKeySequence::SelectAll, QStringLiteral("Ctrl+A")),
            [] { ZPFocusedEditing::send("selectAll"); });
    addItem(menu, QStringLiteral("Find…"), keys(QKeySequence::Find, QStringLiteral("Ctrl+F")),
            [] { ZPFocusedEditing::centreSelectionInFocusedView(); });
}

void AppDelegate::installViewMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(QStringLiteral("View"));
    addItem(menu, QStringLiteral("Start"), keys(QStringLiteral("Ctrl+1")), [this] { showStart(); });
    addItem(menu, QStringLiteral("File Compare"), keys(QStringLiteral("Ctrl+2")), [this] { showFile(); });
    addItem(menu, QStringLiteral("Folder Compare"), keys(QStringLiteral("Ctrl+3")), [this] { showFolder(); });
    addItem(menu, QStringLiteral("Duplicate Finder"), keys(QStringLiteral("Ctrl+4")), [this] { showDuplicates(); });
    addItem(menu, QStringLiteral("History"), keys(QStringLiteral("Ctrl+5")), [this] { showHistory(); });
    addItem(menu, QStringLiteral("Settings"), keys(QStringLiteral("Ctrl+6")), [this] { showSettings(); });
}

void AppDelegate::installWindowMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(QStringLiteral("Window"));
    addItem(menu, QStringLiteral("Minimize"), keys(QStringLiteral("Ctrl+M")), [] {
        if (QWidget *window = QApplication::activeWindow())
            window->showMinimized();
    });
    addItem(menu, QStringLiteral("Zoom"), {}, [] {
        // Toggles between the maximized and the normal size of the active window.
        if (QWidget *window = QApplication::activeWindow())
            window->isMaximized() ? window->showNormal() : window->showMaximized();
    });
    addItem(menu, QStringLiteral("Bring All to Front"), {}, [this] {
        // A minimized window has to be restored first, since raise() alone would not bring it
        // back.
        m_mainWindow->showNormal();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    });
}

void AppDelegate::installHelpMenu(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(QStringLiteral("Help"));
    // F1 stays first and is the key the menu shows; Ctrl+? is added after the platform's own
    // bindings.
    QList<QKeySequence> helpKeys = keys(QKeySequence::HelpContents, QStringLiteral("F1"));
    helpKeys.append(QKeySequence(QStringLiteral("Ctrl+?")));
    addItem(menu, QStringLiteral("Zephyne Help"), helpKeys, [this] { showHelp(); });
}

// Titles are compared exactly, including the single ellipsis character: "Settings…" is found under
// Zephyne, "Settings" under View. Returns null when either title has no match.
QAction *AppDelegate::menuItem(const QString &menuTitle, const QString &itemTitle) const
{
    for (QAction *menuAction : m_mainWindow->menuBar()->actions()) {
        if (menuAction->text() != menuTitle || !menuAction->menu())
            continue;
        for (QAction *item : menuAction->menu()->actions()) {
            if (item->text() == itemTitle)
                return item;
        }
    }
    return nullptr;
}
