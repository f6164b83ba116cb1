/*
 * Drives the duplicate-finding section from folder choice to removal. scanURLs stores the folders
 * and startScan runs the engine through m_scanRunner; applyScanResult puts the groups into
 * m_state, to which both list models hold a pointer, and refreshes chips, lists and titles.
 * Selection changes flow through updateSelectionDependentUI to the file list and preview, and mark
 * changes go into m_state followed by refreshAfterMarksChanged. Removal goes from a plan through
 * userConfirmsRemoval to m_removalRunner, and finishRemoval scans the same folders again.
 * m_scanning and m_removing have to be set before showProgress or hideProgress, which enable the
 * action buttons from them.
 */
#include "duplicates/view/ZPDuplicateFinderViewController.h"

#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/view/ZPCategoryChip.h"
#include "duplicates/view/ZPDuplicateFileDelegate.h"
#include "duplicates/view/ZPDuplicateFileListModel.h"
#include "duplicates/view/ZPDuplicateFileListView.h"
#include "duplicates/view/ZPDuplicateFinderTexts.h"
#include "duplicates/view/ZPDuplicateGroupDelegate.h"
#include "duplicates/view/ZPDuplicateGroupListModel.h"
#include "duplicates/view/ZPDuplicatePreviewLoader.h"
#include "duplicates/view/ZPFittingPreviewView.h"
#include "duplicates/view/ZPGroupTableView.h"
#include "store/ZPAppSettings.h"
#include "store/ZPBookmarkStore.h"
#include "store/ZPHistoryItem.h"
#include "store/ZPHistoryStore.h"
#include "ui/ZPButton.h"
#include "ui/ZPDialog.h"
#include "ui/ZPFileManager.h"
#include "ui/ZPLabel.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPixmap>
#include <QProgressBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kProgressStripHeight = 22;
constexpr int kProgressBarWidth = 220;
constexpr int kPreviewHeight = ZPDuplicatePreviewLoader::kMaxShownHeight + 4;
constexpr int kIconPoints = 128;
constexpr int kSpacing = 10;
constexpr int kGroupPaneWidth = 440;
// Same words as removeCurrentTitle gives for fewer than two groups, so the button reads alike with
// no group and with one.
const QString kRemoveCurrentTitle = QStringLiteral("Remove current duplicates");

} // namespace

ZPDuplicateFinderViewController::ZPDuplicateFinderViewController(QWidget *parent)
    : ZPSectionController(QStringLiteral("Duplicate Finder"),
                          QStringLiteral("Choose one or more folders to find duplicate files."),
                          QStringLiteral("Choose Folders…"), parent)
    , m_previewLoader(new ZPDuplicatePreviewLoader(this))
    , m_groupModel(new ZPDuplicateGroupListModel(&m_state, this))
    , m_fileModel(new ZPDuplicateFileListModel(&m_state, this))
{
    buildHeader();
    auto *content = new QVBoxLayout(contentArea());
    content->setContentsMargins(0, kSpacing, 0, 0);
    content->setSpacing(kSpacing);
    content->addWidget(buildChipRow());
    content->addWidget(buildSummaryRow());
    auto *splitter = new QSplitter(Qt::Horizontal, contentArea());
    splitter->addWidget(buildGroupPane());
    splitter->addWidget(buildDetailPane());
    // Keeps either pane from being dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kGroupPaneWidth, kGroupPaneWidth});
    content->addWidget(splitter, 1);
    // Needs the lists and their models in place, so it follows the build calls.
    connectViews();

    const ZPAppSettings *settings = ZPAppSettings::shared();
    // These three values are what appSettingsDidChange compares against. They are read before the
    // signal is connected, so the first change already has something to differ from.
    m_lastIncludeHidden = settings->includeHiddenFiles();
    m_lastFollowSymlinks = settings->followSymlinks();
    m_lastKeepStrategy = settings->duplicateKeepStrategy();
    connect(ZPAppSettings::shared(), &ZPAppSettings::didChange, this, [this] { appSettingsDidChange(); });
    m_autoSelectButton->setText(ZPDuplicateFinderTexts::autoSelectTitle(m_lastKeepStrategy));
    m_summaryLabel->setFullText(QStringLiteral("0 duplicate groups"));
    refreshCategoryChips();
    // Comes last because it reaches updateActionButtons, which touches buttons from both the
    // header and the detail pane.
    presentEmptyState();
}

void ZPDuplicateFinderViewController::buildHeader()
{
    m_pathLabel = ZPThemeFactory::labelWithString(QStringLiteral("No folders selected"), 13, QFont::Normal,
                                                  ZPTheme::secondaryText(), this);
    m_changeButton = ZPButton::buttonWithTitle(QStringLiteral("Change"), ZPButton::kStandardStyle,
                                               [this] { changeFolders(); }, this);
    m_rescanButton = ZPButton::buttonWithTitle(QStringLiteral("Rescan"), ZPButton::kStandardStyle,
                                               [this] { rescan(); }, this);
    m_removeAllButton = ZPButton::buttonWithTitle(QStringLiteral("Remove duplicates"), ZPButton::kDestructiveStyle,
                                                  [this] { removeAllSelected(); }, this);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(kSpacing);
    bar->addWidget(m_pathLabel, 1);
    bar->addWidget(m_changeButton);
    bar->addWidget(m_rescanButton);
    bar->addWidget(m_removeAllButton);
    headerLayout()->addLayout(bar);

    m_progressStrip = new QWidget(this);
    m_progressStrip->setFixedHeight(kProgressStripHeight);
    m_progressStatus = ZPThemeFactory::labelWithString(QString(), 12, QFont::Normal, ZPTheme::secondaryText(), this);
    m_progressBar = new QProgressBar(m_progressStrip);
    // A thousand steps move the bar more smoothly than whole percents would: 0.425 sets it to 425.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(kProgressBarWidth);
    m_progressPercent = ZPThemeFactory::labelWithString(QString(), 12, QFont::Normal, ZPTheme::secondaryText(), this);
    // Room for the digits and right alignment keep the bar from shifting when "9%" becomes "10%".
    m_progressPercent->setMinimumWidth(40);
    m_progressPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *strip = new QHBoxLayout(m_progressStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(m_progressStatus, 1);
    strip->addWidget(m_progressBar);
    strip->addWidget(m_progressPercent);
    m_progressStrip->hide();
    headerLayout()->addWidget(m_progressStrip);
}

QWidget *ZPDuplicateFinderViewController::buildChipRow()
{
    auto *row = new QWidget(contentArea());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Walks the tags one by one, so the engine's category constants must stay consecutive from
    // images to others for each to get its chip.
    for (qint64 tag = ZPDuplicateEngine::kCategoryImages; tag <= ZPDuplicateEngine::kCategoryOthers; ++tag) {
        auto *chip = new ZPCategoryChip(tag, row);
        // tag is captured by value; by the time of a click the loop variable is gone.
        connect(chip, &QAbstractButton::clicked, this, [this, tag] { categoryClicked(tag); });
        m_chips.append(chip);
        layout->addWidget(chip, 1);
    }
    return row;
}

QWidget *ZPDuplicateFinderViewController::buildSummaryRow()
{
    auto *row = new QWidget(contentArea());
    m_summaryLabel = ZPThemeFactory::labelWithString(QString(), 13, QFont::Medium, ZPTheme::primaryText(), row);
    m_unreadableButton = ZPButton::buttonWithTitle(QString(), ZPButton::kQuietStyle, [this] { showUnreadablePaths(); }, row);
    m_unreadableButton->hide();
    m_autoSelectButton = ZPButton::buttonWithTitle(QString(), ZPButton::kStandardStyle, [this] { autoSelect(); }, row);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_summaryLabel, 1);
    layout->addWidget(m_unreadableButton);
    layout->addWidget(m_autoSelectButton);
    return row;
}

QWidget *ZPDuplicateFinderViewController::buildGroupPane()
{
    m_groupList = new ZPGroupTableView(contentArea());
    // Three quarters of 440, so the list can shrink to 330 pixels.
    m_groupList->setMinimumWidth(kGroupPaneWidth * 3 / 4);
    m_groupList->setModel(m_groupModel);
    m_groupList->setItemDelegate(new ZPDuplicateGroupDelegate(m_groupList));
    return m_groupList;
}

QWidget *ZPDuplicateFinderViewController::buildDetailPane()
{
    auto *pane = new QWidget(contentArea());
    m_previewTitle = ZPThemeFactory::labelWithString(QStringLiteral("Preview"), 13, QFont::Medium,
                                                     ZPTheme::primaryText(), pane);
    m_preview = new ZPFittingPreviewView(pane);
    m_preview->setFixedHeight(kPreviewHeight);
    m_fileList = new ZPDuplicateFileListView(pane);
    m_fileList->setModel(m_fileModel);
    m_fileList->setItemDelegate(new ZPDuplicateFileDelegate(m_fileList));
    m_removeCurrentButton = ZPButton::buttonWithTitle(kRemoveCurrentTitle, ZPButton::kDestructiveStyle,
                                                      [this] { removeCurrent(); }, pane);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(kSpacing, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_previewTitle);
    layout->addWidget(m_preview);
    layout->addWidget(m_fileList, 1);
    layout->addWidget(m_removeCurrentButton, 0, Qt::AlignRight);
    return pane;
}

void ZPDuplicateFinderViewController::connectViews()
{
    // setModel gives a view a new selection model. Connecting before the model was set would
    // listen to one that is no longer used.
    connect(m_groupList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateSelectionDependentUI(); });
    connect(m_groupList, &ZPGroupTableView::checkBoxClicked, this, &ZPDuplicateFinderViewController::toggleGroupCheck);
    connect(m_fileList, &ZPDuplicateFileListView::keepButtonClicked, this,
            &ZPDuplicateFinderViewController::toggleFileKeep);
    connect(m_fileList, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { openFileAt(index.row()); });
    connect(m_fileList, &ZPDuplicateFileListView::showInFolderRequested, this,
            &ZPDuplicateFinderViewController::showFileInFolder);
    connect(m_previewLoader, &ZPDuplicatePreviewLoader::thumbnailReady, this,
            &ZPDuplicateFinderViewController::showThumbnail);
}

// Scanning ------------------------------------------------------------------

void ZPDuplicateFinderViewController::scanURLs(const QList<QUrl> &folders)
{
    // rescan and finishRemoval pass m_folders itself, so this can be a self-assignment, which
    // QList handles without losing its contents.
    m_folders = folders;
    QStringList paths;
    for (const QUrl &folder : folders) {
        // Access is started for each folder before the scan begins to read it.
        ZPBookmarkStore::shared()->startAccessingPath(folder.toLocalFile());
        paths.append(folder.toLocalFile());
    }
    m_pathLabel->setFullText(paths.join(QStringLiteral("  +  ")));
    showContent();
    startScan(folders);
}

void ZPDuplicateFinderViewController::startScan(const QList<QUrl> &folders)
{
    // Set ahead of showProgress, so the action buttons are disabled before the scan is under way.
    m_scanning = true;
    showProgress(QStringLiteral("Starting scan…"), 0);
    showSectionTitle();
    const ZPDuplicateScanOptions options = ZPDuplicateEngine::scanOptionsFromSettings();
    // Records what this scan really uses. A later settings signal then leads to another scan when
    // these two differ, not for unrelated settings.
    m_lastIncludeHidden = options.scan.includeHidden;
    m_lastFollowSymlinks = options.scan.followSymlinks;

    // A newer scan, or leaving these folders, raises this scan's stop flag.
    m_scanRunner.stop();
    const auto relay = m_scanRunner.progressRelay<StripProgress>(
        [this](const StripProgress &progress) { showProgress(progress.status, progress.fraction); });
    // The work function captures copies of the folders, options and relay and not the controller,
    // so it reads no widget or member. Groups and unreadable paths travel back together in one
    // ScanResult, and the second function applies them.
    m_scanRunner.runAlongside(
        [folders, options, relay](const ZPTaskContext &context) {
            ScanResult result;
            result.groups = ZPDuplicateEngine::scanURLs(
                folders, options,
                [&relay](const QString &status, double fraction) { relay.report({status, fraction}); },
                &context.stopFlag(), &result.unreadable);
            return result;
        },
        [this](ScanResult result) { applyScanResult(std::move(result)); });
}

void ZPDuplicateFinderViewController::applyScanResult(ScanResult result)
{
    m_scanning = false;
    // Replaces the earlier list even when the new one is empty, so refreshUnreadableButton below
    // can hide the button again.
    m_unreadable = std::move(result.unreadable);
    m_previewLoader->clearCache();
    // Cleared along with the cache. If the first file shown after the scan had the same path as
    // before, showPreviewOf would otherwise return early and keep the old picture.
    m_previewPath.clear();
    m_state.setGroups(std::move(result.groups));
    showProgress(QStringLiteral("Scan complete"), 1.0);
    hideProgress();
    // Has to follow setGroups, which computes the counts the chips show. The chosen category
    // survives a scan, so the chips and the list may show a filtered result straight away.
    refreshCategoryChips();
    refreshVisibleGroups();
    m_autoSelectButton->setText(ZPDuplicateFinderTexts::autoSelectTitle(ZPAppSettings::shared()->duplicateKeepStrategy()));
    refreshUnreadableButton();
    // Works once: the flag is set for a scan that a settings change started, and is cleared here
    // so that the next scan is recorded again.
    if (m_omitNextHistoryEntry) {
        m_omitNextHistoryEntry = false;
        return;
    }
    recordScanInHistory();
}

void ZPDuplicateFinderViewController::recordScanInHistory()
{
    QStringList paths;
    for (const QUrl &folder : m_folders)
        paths.append(folder.toLocalFile());
    // The entry keeps the paths of all scanned folders, while its title names the first one.
    ZPHistoryStore::shared()->addItemWithKind(ZPHistoryItem::kDuplicateScanKind, paths,
                                              ZPDuplicateFinderTexts::historyTitle(m_folders));
}

void ZPDuplicateFinderViewController::presentEmptyState()
{
    m_scanRunner.stop();
    // Cleared before hideProgress, which would otherwise leave the action buttons disabled.
    m_scanning = false;
    hideProgress();
    showEmptyState();
    showSectionTitle();
}

void ZPDuplicateFinderViewController::changeFolders()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), false, true, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    // Choosing nothing leaves the present folders and results untouched.
    if (!locations.isEmpty())
        scanURLs(locations);
}

void ZPDuplicateFinderViewController::rescan()
{
    if (m_folders.isEmpty())
        changeFolders();
    else
        scanURLs(m_folders);
}

void ZPDuplicateFinderViewController::showProgress(const QString &status, double fraction)
{
    m_progressStrip->show();
    // Clamped because the fraction comes from the running task; 1.3 fills the bar to 1000 and does
    // not go beyond it.
    m_progressBar->setValue(qRound(std::clamp(fraction, 0.0, 1.0) * m_progressBar->maximum()));
    m_progressPercent->setFullText(ZPDuplicateFinderTexts::percentage(fraction));
    m_progressStatus->setFullText(ZPDuplicateFinderTexts::progressStatus(status));
    // Takes the status as it came, so an empty one gives no tooltip while the label falls back to
    // "Scanning…".
    m_progressStatus->setToolTip(status);
    updateActionButtons();
}

void ZPDuplicateFinderViewController::hideProgress()
{
    m_progressStrip->hide();
    updateActionButtons();
}

void ZPDuplicateFinderViewController::updateActionButtons()
{
    // A scan and a removal both block these four buttons: one replaces the groups, the other
    // deletes files named in them. Chips, keep marks and auto-select are not disabled here.
    const bool idle = !m_scanning && !m_removing;
    m_changeButton->setEnabled(idle);
    m_rescanButton->setEnabled(idle);
    m_removeAllButton->setEnabled(idle);
    m_removeCurrentButton->setEnabled(idle);
}

// Groups, chips and selection -------------------------------------------------

void ZPDuplicateFinderViewController::categoryClicked(qint64 tag)
{
    m_state.clickCategory(tag);
    refreshCategoryChips();
    refreshVisibleGroups();
}

void ZPDuplicateFinderViewController::refreshCategoryChips()
{
    for (ZPCategoryChip *chip : m_chips) {
        chip->setText(ZPDuplicateFinderTexts::chipTitle(chip->tag(), m_state.stats()));
        // Qt has already flipped the clicked chip by itself, and the chips exclude each other only
        // through this line. With chip 2 chosen, a click on 3 leaves both checked until the state
        // unchecks 2. setChecked emits no clicked signal, so this does not loop back.
        chip->setChecked(chip->tag() == m_state.category());
    }
}

void ZPDuplicateFinderViewController::refreshVisibleGroups()
{
    // Rows are positions among the visible groups, so after a new filter or scan the old rows mean
    // nothing and the model is reloaded before a row is selected.
    m_groupModel->reload();
    m_summaryLabel->setFullText(
        ZPDuplicateFinderTexts::summary(m_state.visibleCount(), m_state.reclaimableBytesOfVisibleGroups()));
    m_removeAllButton->setText(ZPDuplicateFinderTexts::removeAllTitle(m_state.reclaimableBytesOfAllGroups()));
    // Without rows there is no first index to select, so the detail pane is emptied instead.
    if (m_state.visibleCount() == 0) {
        showNoGroup();
        return;
    }
    m_groupList->selectionModel()->setCurrentIndex(m_groupModel->index(0), QItemSelectionModel::ClearAndSelect);
    m_groupList->scrollToTop();
    // Called directly as well, because selectionChanged is emitted when the selection differs and
    // not for each call that sets it.
    updateSelectionDependentUI();
}

void ZPDuplicateFinderViewController::refreshAfterMarksChanged()
{
    m_fileModel->showGroup(m_selectedGroup);
    // Marks do not change which groups are visible, so the rows stand for the same groups as
    // before and the list needs no reload.
    m_groupModel->refreshRows();
    m_summaryLabel->setFullText(
        ZPDuplicateFinderTexts::summary(m_state.visibleCount(), m_state.reclaimableBytesOfVisibleGroups()));
    updateSelectionDependentUI();
}

// Translates rows into indices of the full group list. With groups 2, 5 and 7 visible, row 1 is
// group 5; using the row as an index would act on the wrong group.
QList<qsizetype> ZPDuplicateFinderViewController::selectedGroupIndices() const
{
    QList<qsizetype> indices;
    for (const int row : m_groupList->selectedRowNumbers())
        indices.append(m_state.visibleGroupIndices()[row]);
    return indices;
}

void ZPDuplicateFinderViewController::updateSelectionDependentUI()
{
    m_removeAllButton->setText(ZPDuplicateFinderTexts::removeAllTitle(m_state.reclaimableBytesOfAllGroups()));
    const QList<qsizetype> selected = selectedGroupIndices();
    if (selected.isEmpty()) {
        showNoGroup();
        return;
    }
    // Falls back to the last selected group. The current row is preferred, but it need not be
    // selected: a click that takes a row out of a multiple selection leaves it current.
    qsizetype current = selected.back();
    const QModelIndex currentIndex = m_groupList->currentIndex();
    if (currentIndex.isValid() && m_groupList->selectionModel()->isSelected(currentIndex))
        current = m_state.visibleGroupIndices()[currentIndex.row()];
    selectGroup(current);
    m_previewTitle->setFullText(ZPDuplicateFinderTexts::previewTitle(&m_state.group(current), selected.size()));
    m_removeCurrentButton->setText(ZPDuplicateFinderTexts::removeCurrentTitle(selected.size()));
}

void ZPDuplicateFinderViewController::selectGroup(qsizetype groupIndex)
{
    if (m_selectedGroup != groupIndex || m_fileModel->groupIndex() != groupIndex) {
        m_selectedGroup = groupIndex;
        m_fileModel->showGroup(groupIndex);
    }
    const ZPDuplicateGroup &group = m_state.group(groupIndex);
    // The first copy stands for the whole group in the preview. A group without files passes an
    // empty path, which clears the picture.
    showPreviewOf(group.files.isEmpty() ? QString() : group.files.front().path);
}

void ZPDuplicateFinderViewController::showNoGroup()
{
    // -1 is the mark for "no group" that toggleFileKeep, removeCurrent and the file actions test
    // before they look a group up.
    m_selectedGroup = -1;
    m_fileModel->showGroup(-1);
    // Emptied so that a thumbnail still on its way no longer matches and is dropped, and so that
    // the same file can be requested again later.
    m_previewPath.clear();
    m_preview->clear();
    m_previewTitle->setFullText(ZPDuplicateFinderTexts::previewTitle(nullptr, 0));
    m_removeCurrentButton->setText(kRemoveCurrentTitle);
}

// Preview -------------------------------------------------------------------

void ZPDuplicateFinderViewController::showPreviewOf(const QString &path)
{
    // Toggling marks runs through here as well; returning early avoids clearing and loading the
    // same picture again.
    if (path == m_previewPath)
        return;
    // Stored before the request, since showThumbnail accepts a picture only for this path.
    m_previewPath = path;
    m_preview->clear();
    if (!path.isEmpty())
        m_previewLoader->request(path);
}

void ZPDuplicateFinderViewController::showThumbnail(const QString &path, const QImage &image)
{
    // A slow thumbnail can arrive after another group was selected. Showing it would put the wrong
    // file's picture beside the list.
    if (path != m_previewPath)
        return;
    if (!image.isNull()) {
        m_preview->setImage(QPixmap::fromImage(image), ZPDuplicatePreviewLoader::shownSize(image.size()));
        return;
    }
    // A null image means there is no thumbnail to show, so the icon for the file takes its place,
    // and the style's general file icon if that is null too.
    QPixmap icon = QFileIconProvider().icon(QFileInfo(path)).pixmap(kIconPoints, kIconPoints);
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileIcon).pixmap(kIconPoints, kIconPoints);
    m_preview->setImage(icon, QSize(kIconPoints, kIconPoints));
}

// Unreadable paths ----------------------------------------------------------

void ZPDuplicateFinderViewController::refreshUnreadableButton()
{
    m_unreadableButton->setVisible(!m_unreadable.isEmpty());
    // The text is set for a count of 0 too; the button is hidden then.
    m_unreadableButton->setText(ZPDuplicateFinderTexts::unreadableSummary(m_unreadable.size()));
}

void ZPDuplicateFinderViewController::showUnreadablePaths()
{
    ZPDialog::informTitle(ZPDuplicateFinderTexts::unreadableSummary(m_unreadable.size()),
                          ZPDuplicateFinderTexts::unreadableList(m_unreadable));
}

// Keep marks ----------------------------------------------------------------

void ZPDuplicateFinderViewController::toggleFileKeep(int row)
{
    // The row comes from the view, so both it and the group are tested before the state, which
    // indexes its lists without a check of its own.
    if (m_selectedGroup < 0 || row < 0 || row >= m_state.group(m_selectedGroup).files.size())
        return;
    m_state.toggleFileKeep(m_selectedGroup, row);
    refreshAfterMarksChanged();
}

void ZPDuplicateFinderViewController::toggleGroupCheck(int row)
{
    if (row < 0 || row >= m_state.visibleCount())
        return;
    const QList<int> selectedRows = m_groupList->selectedRowNumbers();
    const qsizetype clicked = m_state.visibleGroupIndices()[row];
    // A click inside a multiple selection acts on the whole selection, a click outside it on that
    // group alone. With rows 1, 2 and 4 selected, the box of row 2 changes three groups and the
    // box of row 3 changes one.
    const QList<qsizetype> targets =
        selectedRows.size() >= 2 && selectedRows.contains(row) ? selectedGroupIndices() : QList<qsizetype>{clicked};
    // The clicked group decides for the rest. If it has nothing to remove, it counts as unchecked
    // and the targets get the keep strategy; otherwise the targets keep all copies. Mixed
    // selections thus end up in one state.
    const bool nowChecked = m_state.group(clicked).removeCount() == 0;
    m_state.setGroupsChecked(targets, nowChecked);
    refreshAfterMarksChanged();
}

void ZPDuplicateFinderViewController::autoSelect()
{
    // Runs the strategy over all groups, including those the category filter hides, and replaces
    // marks set by hand.
    m_state.autoSelect();
    refreshAfterMarksChanged();
}

// Removal -------------------------------------------------------------------

void ZPDuplicateFinderViewController::removeCurrent()
{
    QList<qsizetype> groups = selectedGroupIndices();
    // Falls back to the group in the detail pane when the list reports no selected row.
    if (groups.isEmpty() && m_selectedGroup >= 0)
        groups.append(m_selectedGroup);
    removeGroups(groups);
}

void ZPDuplicateFinderViewController::removeAllSelected()
{
    removeGroups(m_state.visibleGroupIndices());
}

void ZPDuplicateFinderViewController::removeGroups(const QList<qsizetype> &groupIndices)
{
    // Repeats the test behind the disabled buttons at the point where it counts, so that no call
    // can plan from groups about to be replaced.
    if (m_scanning || m_removing)
        return;
    QList<const ZPDuplicateGroup *> groups;
    // Points into m_state's own list, so the pointers hold until setGroups replaces it; the plan
    // is made from them at once.
    for (const qsizetype index : groupIndices)
        groups.append(&m_state.group(index));
    const ZPDuplicateRemovalPlan plan = ZPDuplicateRemovalPlan::forGroups(groups);
    // The empty test comes first, so nobody is asked to confirm a removal of nothing.
    if (plan.isEmpty() || !userConfirmsRemoval(plan))
        return;
    startRemoval(plan);
}

// Removing every copy of a group is asked about every time, whatever the
// confirmation setting says; otherwise the setting decides.
bool ZPDuplicateFinderViewController::userConfirmsRemoval(const ZPDuplicateRemovalPlan &plan) const
{
    // Tested ahead of the setting below, which could otherwise return true without a question.
    if (plan.groupsLosingEveryCopy > 0)
        return ZPDialog::confirmTitle(QStringLiteral("Remove every copy?"),
                                      ZPDuplicateFinderTexts::loseEveryCopyMessage(plan.groupsLosingEveryCopy,
                                                                                   plan.fileCount()),
                                      QStringLiteral("Remove"));
    if (!ZPAppSettings::shared()->confirmDeletes())
        return true;
    return ZPDialog::confirmTitle(QStringLiteral("Remove selected duplicates?"),
                                  ZPDuplicateFinderTexts::confirmRemovalMessage(plan.fileCount()),
                                  QStringLiteral("Remove"));
}

void ZPDuplicateFinderViewController::startRemoval(const ZPDuplicateRemovalPlan &plan)
{
    m_removing = true;
    showProgress(QStringLiteral("Moving to the Trash…"), 0);
    m_removalRunner.stop();
    const auto relay = m_removalRunner.progressRelay<StripProgress>(
        [this](const StripProgress &progress) { showProgress(progress.status, progress.fraction); });
    m_removalRunner.runAlongside(
        [plan, relay](const ZPTaskContext &context) {
            return ZPDuplicateRemover::moveToTrash(plan, context.stopFlag(), [&relay](qsizetype done, qsizetype total) {
                // Status and fraction come from the same pair: 3 of 12 reads "3/12" and gives
                // 0.25, a quarter of the bar.
                relay.report({QStringLiteral("Moving to the Trash…  %1/%2").arg(done).arg(total),
                              double(done) / double(total)});
            });
        },
        [this](const ZPDuplicateRemovalOutcome &outcome) { finishRemoval(outcome); });
}

void ZPDuplicateFinderViewController::finishRemoval(const ZPDuplicateRemovalOutcome &outcome)
{
    m_removing = false;
    // The marked groups no longer match the disk after a removal. Scanning again rebuilds them
    // from what is there, and files that could not be moved can turn up again.
    scanURLs(m_folders);
    // The scan is started before the message is shown, so its start does not wait for the dialog
    // to be closed.
    reportRemovalFailures(outcome);
}

void ZPDuplicateFinderViewController::reportRemovalFailures(const ZPDuplicateRemovalOutcome &outcome) const
{
    if (outcome.failures.isEmpty())
        return;
    ZPDialog::informTitle(QStringLiteral("Some files were not moved to the Trash"),
                          ZPDuplicateFinderTexts::removalFailureMessage(outcome));
}

// Files ---------------------------------------------------------------------

void ZPDuplicateFinderViewController::openFileAt(int row) const
{
    // Without a group or with a row outside it, nothing is opened.
    if (m_selectedGroup >= 0 && row >= 0 && row < m_state.group(m_selectedGroup).files.size())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_state.group(m_selectedGroup).files[row].path));
}

void ZPDuplicateFinderViewController::showFileInFolder(int row) const
{
    if (m_selectedGroup >= 0 && row >= 0 && row < m_state.group(m_selectedGroup).files.size())
        ZPFileManager::revealPaths({m_state.group(m_selectedGroup).files[row].path});
}

// Settings ------------------------------------------------------------------

void ZPDuplicateFinderViewController::appSettingsDidChange()
{
    // The signal does not say which setting changed, so each value used here is compared with the
    // one remembered.
    const ZPAppSettings *settings = ZPAppSettings::shared();
    const bool scanSettingsChanged = settings->includeHiddenFiles() != m_lastIncludeHidden
        || settings->followSymlinks() != m_lastFollowSymlinks;
    const bool strategyChanged = settings->duplicateKeepStrategy() != m_lastKeepStrategy;
    // Updated before any scan or marking starts, so a further signal with the same values changes
    // nothing.
    m_lastIncludeHidden = settings->includeHiddenFiles();
    m_lastFollowSymlinks = settings->followSymlinks();
    m_lastKeepStrategy = settings->duplicateKeepStrategy();
    m_autoSelectButton->setText(ZPDuplicateFinderTexts::autoSelectTitle(m_lastKeepStrategy));
    if (scanSettingsChanged && !m_folders.isEmpty()) {
        // The folders are the same as in the entry already made, so this repeat scan is kept out
        // of the history.
        m_omitNextHistoryEntry = true;
        scanURLs(m_folders);
        // A strategy change in the same signal is not applied to the present groups, because the
        // scan just started will replace them.
        return;
    }
    // Reapplies the new strategy to the existing groups without reading the disk again. Marks set
    // by hand are replaced, as with the button.
    if (strategyChanged && !m_state.allGroups().isEmpty())
        autoSelect();
}
