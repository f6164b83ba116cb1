#include "foldercompare/view/ZPFolderCompareViewController.h"

#include "store/ZPBookmarkStore.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPSectionPage.h"

ZPFolderCompareViewController::ZPFolderCompareViewController(QWidget *parent)
    : ZPSectionController(QStringLiteral("Folder Compare"),
                          QStringLiteral("Choose two folders to compare their contents."),
                          QStringLiteral("Choose Folders…"), parent)
{
    addPathBarPair([this](bool) { chooseBoth(); });
    presentEmptyState();
}

void ZPFolderCompareViewController::compareLeftURL(const QUrl &left, const QUrl &right)
{
    m_left = left;
    m_right = right;
    ZPBookmarkStore::shared()->startAccessingPath(left.toLocalFile());
    ZPBookmarkStore::shared()->startAccessingPath(right.toLocalFile());
    setPathTexts(left.toLocalFile(), right.toLocalFile());
    showContent();
    showTitle(ZPSectionPage::pairTitle(left.toLocalFile(), right.toLocalFile()));
}

void ZPFolderCompareViewController::presentEmptyState()
{
    m_left.clear();
    m_right.clear();
    setPathTexts(QString(), QString());
    showEmptyState();
    showSectionTitle();
}

void ZPFolderCompareViewController::chooseBoth()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), false, true, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    if (locations.size() >= 2)
        compareLeftURL(locations.at(0), locations.at(1));
}
