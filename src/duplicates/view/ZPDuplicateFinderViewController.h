/*
 * Joins the finder's data, its background work and its widgets. One state object holds the groups.
 * The group model reads such a state through a pointer, so it needs a refresh whenever the state
 * changes. Scans and removals have a runner each, and a scan hands back its groups together with
 * the paths it could not read. Groups are named in two ways, by row in the visible list and by
 * index among all groups, and the two must not be mixed.
 */
#pragma once

#include "duplicates/ZPDuplicateGroup.h"
#include "core/ZPUnreadablePath.h"
#include "duplicates/view/ZPDuplicateFinderState.h"
#include "duplicates/view/ZPDuplicateRemover.h"
#include "ui/ZPBackgroundRunner.h"
#include "ui/ZPSectionController.h"

#include <QList>
#include <QUrl>

// Types held only by pointer are declared here. The state and the runner are members by value, so
// their full definitions are included above.
class QLabel;
class QProgressBar;
class QWidget;
class ZPButton;
class ZPCategoryChip;
class ZPDuplicateFileListModel;
class ZPDuplicateFileListView;
class ZPDuplicateGroupListModel;
class ZPDuplicatePreviewLoader;
class ZPFittingPreviewView;
class ZPGroupTableView;
class ZPLabel;

// The Duplicate Finder section: scans the chosen folders in the background
// with progress, shows the groups of identical files filtered by category
// chips, lets the user choose the copies to keep, and moves the others to
// the Trash, each checked first to be still the file that was scanned.
class ZPDuplicateFinderViewController : public ZPSectionController
{
    Q_OBJECT

public:
    explicit ZPDuplicateFinderViewController(QWidget *parent = nullptr);

    // Starts a scan of these folders; a scan still running is stopped.
    void scanURLs(const QList<QUrl> &folders);
    // Shows the empty state and stops a running scan.
    void presentEmptyState();

    // The user's actions.
    void changeFolders();
    void rescan();
    // Tags count from 1, as in chip().
    void categoryClicked(qint64 tag);
    void autoSelect();
    void removeCurrent();
    void removeAllSelected();
    // Takes a row, not an index in allGroups. With only groups 0 and 2 visible, row 1 stands for
    // group 2; the model's GroupIndexRole gives that translation.
    void toggleGroupCheck(int row);
    void toggleFileKeep(int row);

    // Returns a copy, which stays as it is when a later scan changes the member.
    QList<QUrl> folders() const { return m_folders; }
    // Refers to the live state, so what a caller reads through it changes with later scans and
    // marks.
    const ZPDuplicateFinderState &state() const { return m_state; }
    bool isScanning() const { return m_scanning; }
    bool isRemoving() const { return m_removing; }
    // The group whose files and preview are shown (index in allGroups), -1 for none.
    qsizetype selectedGroupIndex() const { return m_selectedGroup; }
    // A reference to the member itself. Copy the list if it has to outlast another scan.
    const QList<ZPUnreadablePath> &unreadablePaths() const { return m_unreadable; }

    ZPLabel *pathLabel() const { return m_pathLabel; }
    ZPButton *changeButton() const { return m_changeButton; }
    ZPButton *rescanButton() const { return m_rescanButton; }
    ZPButton *removeAllButton() const { return m_removeAllButton; }
    // Tag 1 is the chip at position 0. A tag outside the list, such as 0, gives a null pointer
    // instead of failing, because value() checks the range.
    ZPCategoryChip *chip(qint64 tag) const { return m_chips.value(tag - 1); }
    ZPLabel *summaryLabel() const { return m_summaryLabel; }
    ZPButton *autoSelectButton() const { return m_autoSelectButton; }
    ZPButton *unreadableButton() const { return m_unreadableButton; }
    ZPGroupTableView *groupList() const { return m_groupList; }
    ZPDuplicateFileListView *fileList() const { return m_fileList; }
    ZPLabel *previewTitleLabel() const { return m_previewTitle; }
    ZPFittingPreviewView *previewView() const { return m_preview; }
    ZPButton *removeCurrentButton() const { return m_removeCurrentButton; }
    QWidget *progressStrip() const { return m_progressStrip; }
    ZPLabel *progressStatusLabel() const { return m_progressStatus; }
    QProgressBar *progressBar() const { return m_progressBar; }
    ZPLabel *progressPercentLabel() const { return m_progressPercent; }

protected:
    // Choosing from the empty state takes the same path as the change action, so both behave
    // alike.
    void chooseFromEmptyState() override { changeFolders(); }

private:
    // Carries both lists of one scan as a single value, so that groups and unreadable paths from
    // different scans cannot be paired.
    struct ScanResult {
        QList<ZPDuplicateGroup> groups;
        QList<ZPUnreadablePath> unreadable;
    };
    // The same pair that showProgress() takes, kept together as one value.
    struct StripProgress {
        QString status;
        double fraction = 0;
    };

    void buildHeader();
    QWidget *buildChipRow();
    QWidget *buildSummaryRow();
    QWidget *buildGroupPane();
    QWidget *buildDetailPane();
    void connectViews();

    void startScan(const QList<QUrl> &folders);
    // Takes the result by value, so a caller that is done with it can move the lists in without
    // copying them.
    void applyScanResult(ScanResult result);
    void recordScanInHistory();
    void showProgress(const QString &status, double fraction);
    void hideProgress();
    void updateActionButtons();

    void refreshCategoryChips();
    void refreshVisibleGroups();
    void refreshAfterMarksChanged();
    void updateSelectionDependentUI();
    QList<qsizetype> selectedGroupIndices() const;
    void selectGroup(qsizetype groupIndex);
    void showNoGroup();
    void showPreviewOf(const QString &path);
    // Has the same parameters as the loader's thumbnailReady. The path tells which file the image
    // belongs to, and the image is null when the file could not be decoded.
    void showThumbnail(const QString &path, const QImage &image);
    void refreshUnreadableButton();
    void showUnreadablePaths();

    // Expects indices in allGroups, the kind selectedGroupIndices() returns, not rows of the
    // filtered list.
    void removeGroups(const QList<qsizetype> &groupIndices);
    // Works on the same plan type as startRemoval(), so the plan the user agreed to can be passed
    // on unchanged.
    bool userConfirmsRemoval(const ZPDuplicateRemovalPlan &plan) const;
    void startRemoval(const ZPDuplicateRemovalPlan &plan);
    void finishRemoval(const ZPDuplicateRemovalOutcome &outcome);
    void reportRemovalFailures(const ZPDuplicateRemovalOutcome &outcome) const;

    void openFileAt(int row) const;
    void showFileInFolder(int row) const;
    void appSettingsDidChange();

    QList<QUrl> m_folders;
    ZPDuplicateFinderState m_state;
    QList<ZPUnreadablePath> m_unreadable;
    // An index in allGroups keeps its meaning when a category filter moves the rows, but not when
    // a new scan replaces the groups.
    qsizetype m_selectedGroup = -1;
    QString m_previewPath;
    bool m_scanning = false;
    bool m_removing = false;
    bool m_omitNextHistoryEntry = false;
    bool m_lastIncludeHidden = false;
    bool m_lastFollowSymlinks = false;
    qint64 m_lastKeepStrategy = 0;

    // With separate runners, stopping a scan does not stop a removal.
    ZPBackgroundRunner m_scanRunner;
    ZPBackgroundRunner m_removalRunner;
    // These three pointers have no default value, unlike the widgets below, so the constructor has
    // to set them before anything reads them.
    ZPDuplicatePreviewLoader *m_previewLoader;
    ZPDuplicateGroupListModel *m_groupModel;
    ZPDuplicateFileListModel *m_fileModel;

    // The widget pointers start as null, and the accessors above return null until the widgets are
    // built.
    ZPLabel *m_pathLabel = nullptr;
    ZPButton *m_changeButton = nullptr;
    ZPButton *m_rescanButton = nullptr;
    ZPButton *m_removeAllButton = nullptr;
    QWidget *m_progressStrip = nullptr;
    ZPLabel *m_progressStatus = nullptr;
    QProgressBar *m_progressBar = nullptr;
    ZPLabel *m_progressPercent = nullptr;
    QList<ZPCategoryChip *> m_chips;
    ZPLabel *m_summaryLabel = nullptr;
    ZPButton *m_unreadableButton = nullptr;
    ZPButton *m_autoSelectButton = nullptr;
    ZPGroupTableView *m_groupList = nullptr;
    ZPLabel *m_previewTitle = nullptr;
    ZPFittingPreviewView *m_preview = nullptr;
    ZPDuplicateFileListView *m_fileList = nullptr;
    ZPButton *m_removeCurrentButton = nullptr;
};
