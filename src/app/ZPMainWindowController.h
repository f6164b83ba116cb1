/*
 * Declares the window class that ties the sidebar, the title label and six section controllers
 * together. Requests come in either as a section number, with the values listed in ZPSection, or
 * as a list of URLs for one of the comparing or scanning sections. The window keeps one pointer
 * per section besides a pointer to the current controller, and its accessors hand out those same
 * pointers.
 */
#pragma once

#include "store/ZPHistoryItem.h"

#include <QList>
#include <QMainWindow>
#include <QUrl>

// Forward declarations are enough for the pointers below. Code that calls into one of these
// controllers has to include that controller's own header.
class QStackedWidget;
class ZPDuplicateFinderViewController;
class ZPFileCompareViewController;
class ZPFolderCompareViewController;
class ZPHistoryViewController;
class ZPLabel;
class ZPSettingsViewController;
class ZPSidebarViewController;
class ZPStartViewController;

// The one window of the application: the sidebar, the title and the host of
// the current section. Every section is built once and kept; files, folders
// and history entries chosen anywhere are routed here to the right section.
class ZPMainWindowController : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kContentWidth = 1280;
    static constexpr int kContentHeight = 820;
    static constexpr int kMinimumWidth = 1020;
    static constexpr int kMinimumHeight = 680;

    explicit ZPMainWindowController(QWidget *parent = nullptr);

    void showWindow();
    // Takes a plain qint64, so the compiler accepts any number. The type matches the argument of
    // the sidebar's didSelectSection signal.
    void showSection(qint64 section);
    void showController(QWidget *controller, const QString &title);
    void setDisplayedTitle(const QString &title);

    void compareFiles(const QList<QUrl> &locations);
    void compareFolders(const QList<QUrl> &locations);
    void scanDuplicates(const QList<QUrl> &locations);
    void historyViewControllerDidSelectItem(const ZPHistoryItem &item);

    ZPSidebarViewController *sidebar() const { return m_sidebar; }
    // Typed as the base class because any section can be current; a caller that needs a particular
    // section has to cast or compare with the accessors below.
    QWidget *currentController() const { return m_currentController; }
    ZPLabel *titleLabel() const { return m_titleLabel; }
    ZPStartViewController *startController() const { return m_start; }
    ZPFileCompareViewController *fileCompareController() const { return m_fileCompare; }
    ZPFolderCompareViewController *folderCompareController() const { return m_folderCompare; }
    ZPDuplicateFinderViewController *duplicateFinderController() const { return m_duplicateFinder; }
    ZPHistoryViewController *historyController() const { return m_history; }
    ZPSettingsViewController *settingsController() const { return m_settings; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildInterface();
    void buildSections();
    void installSectionHandlers();
    void updateTitleChrome();

    // All pointers start as null, so an accessor returns null until its member has been assigned.
    ZPSidebarViewController *m_sidebar = nullptr;
    QStackedWidget *m_contentHost = nullptr;
    ZPLabel *m_titleLabel = nullptr;
    QWidget *m_currentController = nullptr;
    ZPStartViewController *m_start = nullptr;
    ZPFileCompareViewController *m_fileCompare = nullptr;
    ZPFolderCompareViewController *m_folderCompare = nullptr;
    ZPDuplicateFinderViewController *m_duplicateFinder = nullptr;
    ZPHistoryViewController *m_history = nullptr;
    ZPSettingsViewController *m_settings = nullptr;
};
