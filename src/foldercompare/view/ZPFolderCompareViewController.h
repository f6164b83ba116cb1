#pragma once

#include "foldercompare/ZPFolderCompareResult.h"
#include "foldercompare/view/ZPFolderVisibleRows.h"
#include "ui/ZPBackgroundRunner.h"
#include "ui/ZPSectionController.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class ZPButton;
class ZPCheckBox;
class ZPFolderProgressView;
class ZPFolderRowModel;
class ZPFolderTableView;

// The Folder Compare section: two folders compared in the background and
// shown as a two-sided list with status filters and a name search, the
// copy, merge and report actions on the result, and a history entry for
// every comparison the user starts.
class ZPFolderCompareViewController : public ZPSectionController
{
    Q_OBJECT

public:
    explicit ZPFolderCompareViewController(QWidget *parent = nullptr);

    void compareLeftURL(const QUrl &left, const QUrl &right);
    void presentEmptyState();
    void chooseBoth();
    void pickSide(bool left);

    void filterClicked(ZPFolderFilter filter);
    void doubleClicked(int row);
    void copyToRight();
    void copyToLeft();
    void mergeSelection();
    void exportResult();

    QUrl leftURL() const { return m_left; }
    QUrl rightURL() const { return m_right; }
    const std::optional<ZPFolderCompareResult> &result() const { return m_result; }
    ZPFolderFilter filter() const { return m_filter; }
    bool isBusy() const;

    QList<ZPButton *> filterButtons() const { return m_filterButtons; }
    QLineEdit *searchField() const { return m_searchField; }
    ZPCheckBox *contentSwitch() const { return m_contentSwitch; }
    QLabel *contentSwitchTitle() const { return m_contentSwitchTitle; }
    ZPFolderTableView *tableView() const { return m_table; }
    ZPFolderRowModel *rowModel() const { return m_rows; }
    QLabel *selectionLabel() const { return m_selectionLabel; }
    QLabel *legendLabel() const { return m_legendLabel; }
    QLabel *netSizeLabel() const { return m_netSizeLabel; }
    QLabel *unreadableLabel() const { return m_unreadableLabel; }
    ZPFolderProgressView *spinner() const { return m_spinner; }
    ZPButton *rightCopyButton() const { return m_rightCopyButton; }
    ZPButton *leftCopyButton() const { return m_leftCopyButton; }
    ZPButton *mergeButton() const { return m_mergeButton; }
    ZPButton *exportButton() const { return m_exportButton; }

    // "Net size change: +1.00 KB", with U+2212 before a shrinking size.
    static QString netSizeText(qint64 netSizeChange);
    // The legend's four counts as rich text, each after a dot of its colour.
    static QString legendStringWithIdentical(qint64 identical, qint64 different, qint64 leftOnly, qint64 rightOnly);

    std::function<void(const QUrl &, const QUrl &)> openFileCompareHandler;
    // Shows a merged folder or an exported report; the desktop's file
    // manager unless replaced.
    std::function<void(const QString &)> revealHandler;

protected:
    void chooseFromEmptyState() override { chooseBoth(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a copy, merge or export hands back: an error text (empty on
    // success) and the path to show in the file manager afterwards.
    struct ActionOutcome {
        QString errorText;
        QString revealPath;
    };
    struct Comparison {
        ZPFolderCompareResult result;
        ZPFolderVisibleRows rows;
    };

    void buildHeader();
    QWidget *buildBottomBar();
    void applyComparison(Comparison comparison, bool recordInHistory);
    void settingsChanged();
    void compareContentsToggled(bool on);
    void filterTextChanged();
    void refreshFilterTitles();
    void updateActionButtonHighlights();
    void refreshVisible();
    void refreshSelectionLabel();
    void copyOneSide(bool fromLeft);
    void runFolderAction(std::function<ActionOutcome()> work, bool compareAgain);
    void finishFolderAction(const ActionOutcome &outcome, bool compareAgain);
    void updateSpinner();
    bool hasResultAndFolders() const;
    QString leftPath() const { return m_left.toLocalFile(); }
    QString rightPath() const { return m_right.toLocalFile(); }

    bool m_omitNextHistoryEntry = false;
    bool m_lastIncludeHidden = false;
    bool m_lastFollowSymlinks = false;
    bool m_lastCompareContents = false;
    QUrl m_left;
    QUrl m_right;
    std::optional<ZPFolderCompareResult> m_result;
    ZPFolderVisibleRows m_visibleRows;
    ZPFolderFilter m_filter = ZPFolderFilter::All;
    ZPBackgroundRunner m_runner;
    bool m_comparing = false;
    int m_actionsRunning = 0;

    QList<ZPButton *> m_filterButtons;
    ZPCheckBox *m_contentSwitch = nullptr;
    QLabel *m_contentSwitchTitle = nullptr;
    QLineEdit *m_searchField = nullptr;
    ZPFolderRowModel *m_rows = nullptr;
    ZPFolderTableView *m_table = nullptr;
    QLabel *m_selectionLabel = nullptr;
    QLabel *m_legendLabel = nullptr;
    QLabel *m_netSizeLabel = nullptr;
    QLabel *m_unreadableLabel = nullptr;
    ZPFolderProgressView *m_spinner = nullptr;
    ZPButton *m_rightCopyButton = nullptr;
    ZPButton *m_leftCopyButton = nullptr;
    ZPButton *m_mergeButton = nullptr;
    ZPButton *m_exportButton = nullptr;
};
