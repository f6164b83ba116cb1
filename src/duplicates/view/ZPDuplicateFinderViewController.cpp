#include "duplicates/view/ZPDuplicateFinderViewController.h"

#include "store/ZPBookmarkStore.h"
#include "ui/ZPEmptyStateView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QVBoxLayout>

namespace {

constexpr int kTopMargin = 40;
constexpr int kSideMargin = 20;

} // namespace

ZPDuplicateFinderViewController::ZPDuplicateFinderViewController(QWidget *parent)
    : QWidget(parent)
    , m_pathLabel(ZPThemeFactory::labelWithString(QStringLiteral("No folders selected"), 13, QFont::Normal,
                                                  ZPTheme::secondaryText(), this))
    , m_emptyState(new ZPEmptyStateView(QStringLiteral("Choose one or more folders to find duplicate files."),
                                        QStringLiteral("Choose Folders…"), [this] { changeFolders(); }, this))
{
    ZPSectionPage::fillBackground(this, ZPTheme::contentBackground());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, kSideMargin);
    layout->addWidget(m_pathLabel);
    layout->addWidget(ZPSectionPage::areaHolding(m_emptyState, this), 1);
    presentEmptyState();
}

void ZPDuplicateFinderViewController::scanURLs(const QList<QUrl> &folders)
{
    m_folders = folders;
    QStringList paths;
    for (const QUrl &folder : folders) {
        ZPBookmarkStore::shared()->startAccessingPath(folder.toLocalFile());
        paths.append(folder.toLocalFile());
    }
    m_pathLabel->setFullText(paths.join(QStringLiteral("  +  ")));
    m_emptyState->hide();
}

void ZPDuplicateFinderViewController::presentEmptyState()
{
    m_emptyState->show();
    if (titleHandler)
        titleHandler(QStringLiteral("Duplicate Finder"));
}

bool ZPDuplicateFinderViewController::isShowingEmptyState() const
{
    return !m_emptyState->isHidden();
}

void ZPDuplicateFinderViewController::changeFolders()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), false, true, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    if (!locations.isEmpty())
        scanURLs(locations);
}
