#include "foldercompare/view/ZPFolderCompareViewController.h"

#include "store/ZPBookmarkStore.h"
#include "ui/ZPEmptyStateView.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPPathBarView.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kTopMargin = 40;
constexpr int kSideMargin = 20;
constexpr int kPathBarHeight = 32;
constexpr int kPathBarSpacing = 12;

} // namespace

ZPFolderCompareViewController::ZPFolderCompareViewController(QWidget *parent)
    : QWidget(parent)
    , m_leftBar(new ZPPathBarView(this))
    , m_rightBar(new ZPPathBarView(this))
    , m_emptyState(new ZPEmptyStateView(QStringLiteral("Choose two folders to compare their contents."),
                                        QStringLiteral("Choose Folders…"), [this] { chooseBoth(); }, this))
{
    ZPSectionPage::fillBackground(this, ZPTheme::contentBackground());
    m_leftBar->setFixedHeight(kPathBarHeight);
    m_rightBar->setFixedHeight(kPathBarHeight);
    m_leftBar->chooseHandler = [this] { chooseBoth(); };
    m_rightBar->chooseHandler = [this] { chooseBoth(); };

    auto *bars = new QHBoxLayout;
    bars->setSpacing(kPathBarSpacing);
    bars->addWidget(m_leftBar);
    bars->addWidget(m_rightBar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, kSideMargin);
    layout->addLayout(bars);
    layout->addWidget(ZPSectionPage::areaHolding(m_emptyState, this), 1);
    presentEmptyState();
}

void ZPFolderCompareViewController::compareLeftURL(const QUrl &left, const QUrl &right)
{
    m_left = left;
    m_right = right;
    ZPBookmarkStore::shared()->startAccessingPath(left.toLocalFile());
    ZPBookmarkStore::shared()->startAccessingPath(right.toLocalFile());
    m_leftBar->setPathText(left.toLocalFile());
    m_rightBar->setPathText(right.toLocalFile());
    m_emptyState->hide();
    showTitle(ZPSectionPage::pairTitle(left.toLocalFile(), right.toLocalFile()));
}

void ZPFolderCompareViewController::presentEmptyState()
{
    m_left.clear();
    m_right.clear();
    m_leftBar->setPathText(QString());
    m_rightBar->setPathText(QString());
    m_emptyState->show();
    showTitle(QStringLiteral("Folder Compare"));
}

bool ZPFolderCompareViewController::isShowingEmptyState() const
{
    return !m_emptyState->isHidden();
}

void ZPFolderCompareViewController::chooseBoth()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), false, true, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    if (locations.size() >= 2)
        compareLeftURL(locations.at(0), locations.at(1));
}

void ZPFolderCompareViewController::showTitle(const QString &title)
{
    if (titleHandler)
        titleHandler(title);
}
