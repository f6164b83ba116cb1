#include "duplicates/view/ZPDuplicateFinderViewController.h"

#include "store/ZPBookmarkStore.h"
#include "ui/ZPLabel.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QVBoxLayout>

ZPDuplicateFinderViewController::ZPDuplicateFinderViewController(QWidget *parent)
    : ZPSectionController(QStringLiteral("Duplicate Finder"),
                          QStringLiteral("Choose one or more folders to find duplicate files."),
                          QStringLiteral("Choose Folders…"), parent)
    , m_pathLabel(ZPThemeFactory::labelWithString(QStringLiteral("No folders selected"), 13, QFont::Normal,
                                                  ZPTheme::secondaryText(), this))
{
    headerLayout()->addWidget(m_pathLabel);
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
    showContent();
}

void ZPDuplicateFinderViewController::presentEmptyState()
{
    showEmptyState();
    showSectionTitle();
}

void ZPDuplicateFinderViewController::changeFolders()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), false, true, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    if (!locations.isEmpty())
        scanURLs(locations);
}
