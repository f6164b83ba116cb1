/*
 * Hosts the six sections of the program in a stack beside the sidebar and keeps the window's title
 * in step with them. Requests arrive from the sidebar, the menus, the Start and History sections
 * or the command line, and pass through showSection(), which selects the sidebar entry, the page
 * and the default title. The compare and scan methods show their section first and then hand it
 * the locations. Sections report back through signals and handler functions set once in the
 * constructor.
 */
#include "app/ZPMainWindowController.h"

#include "app/ZPSection.h"
#include "app/ZPSidebarViewController.h"
#include "duplicates/view/ZPDuplicateFinderViewController.h"
#include "filecompare/ZPFileCompareViewController.h"
#include "foldercompare/view/ZPFolderCompareViewController.h"
#include "store/ZPBookmarkStore.h"
#include "ui/ZPBoxView.h"
#include "ui/ZPHistoryViewController.h"
#include "ui/ZPLabel.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPSettingsViewController.h"
#include "ui/ZPStartViewController.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStackedWidget>

namespace {

constexpr int kTitleCentreFromTop = 14;
constexpr int kTitleMinimumLeft = 96;
constexpr int kTitleMinimumRight = 24;

} // namespace

// Each step uses what the one before created: the sections need the content stack, and the
// handlers need the sections.
ZPMainWindowController::ZPMainWindowController(QWidget *parent)
    : QMainWindow(parent)
{
    buildInterface();
    buildSections();
    installSectionHandlers();
    showSection(ZPSection::kStart);
}

void ZPMainWindowController::buildInterface()
{
    setWindowTitle(QStringLiteral("Zephyne"));
    auto *central = new QWidget(this);
    ZPSectionPage::fillBackground(central, ZPTheme::windowBackground());
    m_sidebar = new ZPSidebarViewController(central);
    QWidget *line = ZPThemeFactory::boxWithColor(ZPTheme::separator(), 0, central);
    line->setFixedWidth(1);
    m_contentHost = new QStackedWidget(central);
    ZPSectionPage::fillBackground(m_contentHost, ZPTheme::contentBackground());

    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addWidget(line);
    layout->addWidget(m_contentHost, 1);
    setCentralWidget(central);

    // The title is a child of the central widget but not part of its layout. It floats above the
    // other widgets, and updateTitleChrome() has to place it by hand.
    m_titleLabel = ZPThemeFactory::labelWithString(QStringLiteral("Zephyne"), 13, QFont::DemiBold,
                                                   ZPTheme::primaryText(), central);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Clicks go through the title to the widget under it.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_sidebar, &ZPSidebarViewController::didSelectSection, this, &ZPMainWindowController::showSection);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kContentWidth, kContentHeight);
}

void ZPMainWindowController::buildSections()
{
    // The pages are created up front and stay in the stack, so a section keeps its state while
    // another one is shown.
    m_start = new ZPStartViewController(m_contentHost);
    m_fileCompare = new ZPFileCompareViewController(m_contentHost);
    m_folderCompare = new ZPFolderCompareViewController(m_contentHost);
    m_duplicateFinder = new ZPDuplicateFinderViewController(m_contentHost);
    m_history = new ZPHistoryViewController(m_contentHost);
    m_settings = new ZPSettingsViewController(m_contentHost);
    // The casts give the list a single element type; without them the six different pointer types
    // could not share it.
    for (QWidget *section : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_fileCompare),
                             static_cast<QWidget *>(m_folderCompare), static_cast<QWidget *>(m_duplicateFinder),
                             static_cast<QWidget *>(m_history), static_cast<QWidget *>(m_settings)})
        m_contentHost->addWidget(section);
}

void ZPMainWindowController::installSectionHandlers()
{
    connect(m_start, &ZPStartViewController::didChooseFiles, this, &ZPMainWindowController::compareFiles);
    connect(m_start, &ZPStartViewController::didChooseFolders, this, &ZPMainWindowController::compareFolders);
    connect(m_start, &ZPStartViewController::didChooseDuplicateFolders, this, &ZPMainWindowController::scanDuplicates);
    connect(m_history, &ZPHistoryViewController::didSelectItem, this,
            &ZPMainWindowController::historyViewControllerDidSelectItem);
    // A comparison or scan can replace the section's default title through this handler.
    const auto showTitle = [this](const QString &title) { setDisplayedTitle(title); };
    m_fileCompare->titleHandler = showTitle;
    m_folderCompare->titleHandler = showTitle;
    m_duplicateFinder->titleHandler = showTitle;
    m_fileCompare->startOverHandler = [this] {
        // The old comparison is cleared before leaving, so File Compare is empty on the next
        // visit.
        m_fileCompare->presentEmptyState();
        showSection(ZPSection::kStart);
    };
    m_folderCompare->openFileCompareHandler = [this](const QUrl &left, const QUrl &right) {
        // The section is shown first because showSection() sets the title "File Compare", which
        // would otherwise overwrite a title set by the comparison.
        showSection(ZPSection::kFileCompare);
        m_fileCompare->compareLeftURL(left, right);
    };
}

void ZPMainWindowController::showWindow()
{
    // The content size leaves out the menu bar, so its height is added: a 24 pixel bar makes the
    // window 24 pixels taller. The menus should therefore be installed before this call.
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(kContentWidth, kContentHeight + menuHeight);
    show();
    raise();
    activateWindow();
    // The central widget has its real width only once the window is laid out, so the title is
    // centred again.
    updateTitleChrome();
}

// A value outside the six sections changes neither the page nor the title.
void ZPMainWindowController::showSection(qint64 section)
{
    m_sidebar->setSelectedSection(section);
    switch (section) {
    case ZPSection::kStart:
        return showController(m_start, QStringLiteral("Zephyne"));
    case ZPSection::kFileCompare:
        return showController(m_fileCompare, QStringLiteral("File Compare"));
    case ZPSection::kFolderCompare:
        return showController(m_folderCompare, QStringLiteral("Folder Compare"));
    case ZPSection::kDuplicateFinder:
        return showController(m_duplicateFinder, QStringLiteral("Duplicate Finder"));
    case ZPSection::kHistory:
        // Reads the history again on each visit, since the page itself lives as long as the
        // window.
        m_history->reload();
        return showController(m_history, QStringLiteral("History"));
    case ZPSection::kSettings:
        return showController(m_settings, QStringLiteral("Settings"));
    default:
        return;
    }
}

void ZPMainWindowController::showController(QWidget *controller, const QString &title)
{
    // Choosing the current section again skips the page switch but still sets the title back to
    // the default.
    if (controller != m_currentController) {
        m_contentHost->setCurrentWidget(controller);
        m_currentController = controller;
    }
    setDisplayedTitle(title);
}

void ZPMainWindowController::setDisplayedTitle(const QString &title)
{
    // An empty title stands for the program's name. The window title and the label always receive
    // the same text, and the label is placed again because its width may have changed.
    const QString shown = title.isEmpty() ? QStringLiteral("Zephyne") : title;
    setWindowTitle(shown);
    m_titleLabel->setFullText(shown);
    updateTitleChrome();
}

void ZPMainWindowController::updateTitleChrome()
{
    QWidget *central = centralWidget();
    const int height = m_titleLabel->sizeHint().height();
    // The larger margin is kept free on both sides so that the title stays centred: at a width of
    // 1000 it may take 1000 - 2 * 96 = 808 pixels, and a 200 pixel title starts at 400. In a
    // window narrower than 192 pixels the limit is negative, and the width becomes 0 instead.
    const int maxWidth = central->width() - 2 * qMax(kTitleMinimumLeft, kTitleMinimumRight);
    const int width = qBound(0, m_titleLabel->sizeHint().width(), qMax(0, maxWidth));
    m_titleLabel->setGeometry((central->width() - width) / 2, kTitleCentreFromTop - height / 2, width, height);
    // Without this the widgets of the layout could cover the label.
    m_titleLabel->raise();
}

void ZPMainWindowController::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    updateTitleChrome();
}

// Maximizing and restoring change the space the title is centred in.
void ZPMainWindowController::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateTitleChrome();
}

void ZPMainWindowController::compareFiles(const QList<QUrl> &locations)
{
    showSection(ZPSection::kFileCompare);
    // Locations after the second are ignored.
    if (locations.size() >= 2) {
        m_fileCompare->compareLeftURL(locations.at(0), locations.at(1));
        return;
    }
    // With fewer than two files the old comparison is cleared. A single file is then loaded on
    // both sides, and an empty list leaves the empty state on show.
    m_fileCompare->presentEmptyState();
    if (locations.size() == 1)
        m_fileCompare->compareLeftURL(locations.first(), locations.first());
}

void ZPMainWindowController::compareFolders(const QList<QUrl> &locations)
{
    showSection(ZPSection::kFolderCompare);
    // Unlike a single file, a single folder is not compared with itself and gives the empty state.
    if (locations.size() >= 2)
        m_folderCompare->compareLeftURL(locations.at(0), locations.at(1));
    else
        m_folderCompare->presentEmptyState();
}

void ZPMainWindowController::scanDuplicates(const QList<QUrl> &locations)
{
    showSection(ZPSection::kDuplicateFinder);
    if (!locations.isEmpty())
        m_duplicateFinder->scanURLs(locations);
    else
        m_duplicateFinder->presentEmptyState();
}

// Replays a history entry through the same methods that the menus use.
void ZPMainWindowController::historyViewControllerDidSelectItem(const ZPHistoryItem &item)
{
    QList<QUrl> locations;
    for (const QString &path : item.paths()) {
        // Blank paths are dropped, so the list can be shorter than the entry's own.
        if (path.isEmpty())
            continue;
        // Access is started before the path is handed to a comparison or scan; AppDelegate stops
        // the whole store when the program quits.
        ZPBookmarkStore::shared()->startAccessingPath(path);
        locations.append(QUrl::fromLocalFile(path));
    }
    switch (item.kind()) {
    case ZPHistoryItem::kFileCompareKind:
        return compareFiles(locations);
    case ZPHistoryItem::kFolderCompareKind:
        return compareFolders(locations);
    case ZPHistoryItem::kDuplicateScanKind:
        return scanDuplicates(locations);
    default:
        return;
    }
}
