#pragma once

#include "app/ZPCommandLine.h"

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class ZPAboutWindow;
class ZPHelpWindow;
class ZPMainWindowController;

// Starts the application: the dark look, the main window and its menu bar,
// the About window, and what happens when the program ends.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // Applies the Fusion style and the dark palette to the application.
    static void applicationWillFinishLaunching();
    // Builds and shows the main window, then carries out the command line.
    void applicationDidFinishLaunching(const ZPCommandLine &commandLine);
    void applicationWillTerminate();

    void showStart();
    void showFile();
    void showFolder();
    void showDuplicates();
    void showHistory();
    void showSettings();
    void menuCompareFiles();
    void menuCompareFolders();
    void menuDuplicates();
    void showAbout();
    void closeAbout();
    void showHelp();

    ZPMainWindowController *mainWindowController() const { return m_mainWindow; }
    ZPAboutWindow *aboutWindow() const;
    ZPHelpWindow *helpWindow() const { return m_helpWindow; }
    // The menu item with this exact title, for the tests and the shortcuts.
    QAction *menuItem(const QString &menuTitle, const QString &itemTitle) const;

private:
    void installMenu(QMenuBar *menuBar);
    void installApplicationMenu(QMenuBar *menuBar);
    void installFileMenu(QMenuBar *menuBar);
    void installEditMenu(QMenuBar *menuBar);
    void installViewMenu(QMenuBar *menuBar);
    void installWindowMenu(QMenuBar *menuBar);
    void installHelpMenu(QMenuBar *menuBar);
    void carryOut(const ZPCommandLine &commandLine);

    ZPMainWindowController *m_mainWindow = nullptr;
    ZPAboutWindow *m_aboutWindow = nullptr;
    ZPHelpWindow *m_helpWindow = nullptr;
};
