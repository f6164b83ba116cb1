#include "filecompare/ZPFileCompareViewController.h"

#include "store/ZPBookmarkStore.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPPathBarView.h"
#include "ui/ZPSectionPage.h"

ZPFileCompareViewController::ZPFileCompareViewController(QWidget *parent)
    : ZPSectionController(QStringLiteral("File Compare"),
                          QStringLiteral("Choose two files to compare, or drop them here."),
                          QStringLiteral("Choose Files…"), parent)
{
    addPathBarPair([this](bool left) { pickSide(left); });
    presentEmptyState();
}

void ZPFileCompareViewController::compareLeftURL(const QUrl &left, const QUrl &right)
{
    m_left = left;
    m_right = right;
    ZPBookmarkStore::shared()->startAccessingPath(left.toLocalFile());
    ZPBookmarkStore::shared()->startAccessingPath(right.toLocalFile());
    setPathTexts(left.toLocalFile(), right.toLocalFile());
    showContent();
    showTitle(ZPSectionPage::pairTitle(left.toLocalFile(), right.toLocalFile()));
}

void ZPFileCompareViewController::presentEmptyState()
{
    m_left.clear();
    m_right.clear();
    setPathTexts(QString(), QString());
    showEmptyState();
    showSectionTitle();
}

void ZPFileCompareViewController::chooseBoth()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), true, false, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    if (locations.size() >= 2) {
        compareLeftURL(locations.at(0), locations.at(1));
    } else if (locations.size() == 1) {
        m_left = locations.first();
        leftPathBar()->setPathText(m_left.toLocalFile());
    }
}

void ZPFileCompareViewController::pickSide(bool left)
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), true, false, false);
    if (locations.isEmpty())
        return;
    ZPBookmarkStore::shared()->rememberURL(locations.first());
    (left ? m_left : m_right) = locations.first();
    (left ? leftPathBar() : rightPathBar())->setPathText(locations.first().toLocalFile());
    if (!m_left.isEmpty() && !m_right.isEmpty())
        compareLeftURL(m_left, m_right);
}
