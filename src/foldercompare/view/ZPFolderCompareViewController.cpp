/*
 * Compares two folders on a background runner and shows the outcome as filtered rows, with copy,
 * merge and PDF export as separate background actions. compareLeftURL starts the work, and
 * applyComparison stores what it yields in m_result and m_visibleRows, from which refreshVisible
 * fills the row model when the filter, the search text or an expanded folder changes. An action
 * captures what it needs from m_result, runs through runFolderAction and ends in
 * finishFolderAction, which compares again after a copy. m_comparing and m_actionsRunning together
 * decide whether the spinner turns.
 */
#include "foldercompare/view/ZPFolderCompareViewController.h"

#include "foldercompare/ZPFileContentComparer.h"
#include "foldercompare/ZPFileCopier.h"
#include "foldercompare/ZPFolderCompareEngine.h"
#include "foldercompare/view/ZPFolderChoosers.h"
#include "foldercompare/view/ZPFolderProgressView.h"
#include "foldercompare/view/ZPFolderRowDelegate.h"
#include "foldercompare/view/ZPFolderRowModel.h"
#include "foldercompare/view/ZPFolderTableView.h"
#include "store/ZPAppSettings.h"
#include "store/ZPBookmarkStore.h"
#include "store/ZPHistoryItem.h"
#include "store/ZPHistoryStore.h"
#include "ui/ZPBoxView.h"
#include "ui/ZPButton.h"
#include "ui/ZPCheckBox.h"
#include "ui/ZPDialog.h"
#include "ui/ZPDialogHost.h"
#include "ui/ZPFileManager.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPPathBarView.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kSearchFieldWidth = 200;
constexpr int kCardRadius = 10;
constexpr int kBarSpacing = 12;
// The scan reports every entry; the count shown is updated every so many.
constexpr qint64 kEntriesPerReport = 256;

const QString kFailureTitle = QStringLiteral("Could not complete the operation");

// All leaves the switch by break and shares the final return, so the function yields a title for a
// value outside the enum too. With no default label, a compiler can warn when a new filter is left
// out here.
QString filterTitle(ZPFolderFilter filter)
{
    switch (filter) {
    case ZPFolderFilter::Different:
        return QStringLiteral("Different");
    case ZPFolderFilter::LeftOnly:
        return QStringLiteral("Left only");
    case ZPFolderFilter::RightOnly:
        return QStringLiteral("Right only");
    case ZPFolderFilter::All:
        break;
    }
    return QStringLiteral("All");
}

// Reads the ready-made counts of the result, so a button's number covers the whole comparison and
// does not shrink with the search text.
qint64 filterCount(const ZPFolderCompareResult &result, ZPFolderFilter filter)
{
    switch (filter) {
    case ZPFolderFilter::Different:
        return result.differentCount;
    case ZPFolderFilter::LeftOnly:
        return result.leftOnlyCount;
    case ZPFolderFilter::RightOnly:
        return result.rightOnlyCount;
    case ZPFolderFilter::All:
        break;
    }
    return result.totalCount;
}

QLabel *barLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(ZPTheme::regularFontOfSize(12));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, ZPTheme::secondaryText());
    label->setPalette(colors);
    return label;
}

// In pixels, measured with the label's own font.
constexpr int kUnreadablePathWidth = 480;

// Starts out hidden; showUnreadable shows it when a comparison has something to report. The text
// may wrap, as a path and its reason can be longer than the section is wide.
QLabel *warningLabel(QWidget *parent)
{
    QLabel *label = barLabel(parent);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, ZPTheme::danger());
    label->setPalette(colors);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// One line above the table naming the first folder that could not be read;
// the tooltip lists them all.
void showUnreadable(QLabel *label, const QList<ZPUnreadablePath> &unreadable)
{
    // Hiding comes before the early return, so a comparison without unreadable folders also takes
    // away the message of the one before it.
    label->setVisible(!unreadable.isEmpty());
    if (unreadable.isEmpty())
        return;
    const ZPUnreadablePath &first = unreadable.constFirst();
    // Cut in the middle, so that both the start of the path and the folder's own name stay
    // readable. The tooltip below carries the uncut path.
    const QString path = label->fontMetrics().elidedText(first.path, Qt::ElideMiddle, kUnreadablePathWidth);
    const QString named = QStringLiteral("“%1” (%2)").arg(path, first.reason);
    if (unreadable.size() == 1)
        label->setText(QStringLiteral("1 folder could not be read, so what it holds was not compared: %1.").arg(named));
    else
        label->setText(QStringLiteral("%1 folders could not be read, so what they hold was not compared: %2 and %3 more.")
                           .arg(unreadable.size())
                           .arg(named)
                           .arg(unreadable.size() - 1));
    QStringList lines;
    for (const ZPUnreadablePath &entry : unreadable)
        lines.append(QStringLiteral("%1: %2").arg(entry.path, entry.reason));
    label->setToolTip(lines.join(QLatin1Char('\n')));
}

// The name is empty for "/" and for a path that ends in a slash, such as "/data/photos/";
// `missing` then stands in, so names built from the result keep both of their parts.
QString folderName(const QString &path, const QString &missing)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? missing : name;
}

// The fallback is used when the error carries no message, even if it has a reason. With both set,
// "Could not write" and "Disk full" become "Could not write (Disk full)". Both go into one arg
// call, so a "%2" inside the message is not taken for a placeholder.
QString errorText(const ZPFolderError &error, const QString &fallback)
{
    if (error.message.isEmpty())
        return fallback;
    return error.reason.isEmpty() ? error.message : QStringLiteral("%1 (%2)").arg(error.message, error.reason);
}

// A one-sided item is copied over whatever sits at its place on the other
// side; something that appeared there after the comparison is not the
// user's choice to replace, so the copy is refused and names it.
QString itemAddedSinceComparison(const QList<const ZPFolderNode *> &nodes, const QString &destinationRoot)
{
    // The relative path is the same on both sides, so joining it to the other root gives the place
    // the copy would land.
    const QDir destination(destinationRoot);
    for (const ZPFolderNode *node : nodes) {
        // exists() follows a link and is false when its target is gone. The isSymLink() test
        // catches such a link, which still occupies the place.
        const QFileInfo target(destination.filePath(node->relativePath()));
        if (target.exists() || target.isSymLink())
            return QStringLiteral("“%1” appeared in “%2” after the comparison and was not replaced. "
                                  "Compare again, then copy.")
                .arg(node->relativePath(), destinationRoot);
    }
    return {};
}

} // namespace

// The order of construction matters: the m_last values are read first because buildHeader sets the
// switch from them, the table exists before buildBottomBar because that counts the selected rows,
// and presentEmptyState comes last because it touches widgets from all of these steps.
ZPFolderCompareViewController::ZPFolderCompareViewController(QWidget *parent)
    : ZPSectionController(QStringLiteral("Folder Compare"),
                          QStringLiteral("Choose two folders to compare their contents."),
                          QStringLiteral("Choose Folders…"), parent)
    , m_lastIncludeHidden(ZPAppSettings::shared()->includeHiddenFiles())
    , m_lastFollowSymlinks(ZPAppSettings::shared()->followSymlinks())
    , m_lastCompareContents(ZPAppSettings::shared()->compareFolderContents())
{
    buildHeader();
    addPathBarPair([this](bool left) { pickSide(left); });

    m_rows = new ZPFolderRowModel(this);
    m_table = new ZPFolderTableView(m_rows, contentArea());
    auto *card = new ZPBoxView(ZPTheme::cardBackground(), kCardRadius, contentArea());
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, kCardRadius / 2, 0, kCardRadius / 2);
    cardLayout->addWidget(m_table);
    auto *content = new QVBoxLayout(contentArea());
    content->setContentsMargins(0, kBarSpacing, 0, 0);
    content->setSpacing(kBarSpacing);
    m_unreadableLabel = warningLabel(contentArea());
    content->addWidget(m_unreadableLabel);
    // The stretch of 1 gives spare height to the table, while the warning and the bottom bar keep
    // their own.
    content->addWidget(card, 1);
    content->addWidget(buildBottomBar());

    // A default that the owner may replace; finishFolderAction also accepts an empty handler.
    revealHandler = [](const QString &path) { ZPFileManager::revealPaths({path}); };
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { doubleClicked(index.row()); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZPFolderCompareViewController::refreshSelectionLabel);
    // didChange may concern settings that do not matter here, so settingsChanged first compares
    // against the m_last values.
    connect(ZPAppSettings::shared(), &ZPAppSettings::didChange, this,
            &ZPFolderCompareViewController::settingsChanged);
    presentEmptyState();
}

void ZPFolderCompareViewController::buildHeader()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    for (const ZPFolderFilter filter :
         {ZPFolderFilter::All, ZPFolderFilter::Different, ZPFolderFilter::LeftOnly, ZPFolderFilter::RightOnly}) {
        // Has to agree with the initial value of m_filter, which is All; afterwards
        // refreshFilterTitles keeps the styles in step.
        const qint64 style = filter == ZPFolderFilter::All ? ZPButton::kMutedAccentStyle : ZPButton::kQuietStyle;
        ZPButton *button = ZPButton::buttonWithTitle(filterTitle(filter), style,
                                                     [this, filter] { filterClicked(filter); }, this);
        // The tag carries the filter's enum value, which refreshFilterTitles casts back to find
        // the title and count for the button.
        button->setTag(qint64(filter));
        m_filterButtons.append(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    m_contentSwitch = new ZPCheckBox(this);
    // Done before the signal is connected, so setting the starting state does not run
    // compareContentsToggled.
    m_contentSwitch->setChecked(m_lastCompareContents);
    connect(m_contentSwitch, &QCheckBox::toggled, this, &ZPFolderCompareViewController::compareContentsToggled);
    QLabel *switchTitle = barLabel(this);
    switchTitle->setText(QStringLiteral("Compare contents"));
    // A QLabel has no click signal, so its mouse events are watched in eventFilter.
    switchTitle->installEventFilter(this);
    m_contentSwitchTitle = switchTitle;
    row->addWidget(m_contentSwitch);
    row->addWidget(switchTitle);
    row->addSpacing(kBarSpacing);
    m_searchField = new QLineEdit(this);
    m_searchField->setPlaceholderText(QStringLiteral("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(kSearchFieldWidth);
    connect(m_searchField, &QLineEdit::textChanged, this, &ZPFolderCompareViewController::filterTextChanged);
    row->addWidget(m_searchField);
    headerLayout()->addLayout(row);
    headerLayout()->addSpacing(kBarSpacing);
}

QWidget *ZPFolderCompareViewController::buildBottomBar()
{
    auto *bar = new QWidget(contentArea());
    m_selectionLabel = barLabel(bar);
    m_legendLabel = barLabel(bar);
    // The legend is built from coloured spans, which would show as raw tags in plain text.
    m_legendLabel->setTextFormat(Qt::RichText);
    m_netSizeLabel = barLabel(bar);
    m_spinner = new ZPFolderProgressView(bar);
    m_rightCopyButton = ZPButton::buttonWithTitle(QStringLiteral("Copy to right"), ZPButton::kStandardStyle,
                                                  [this] { copyToRight(); }, bar);
    m_leftCopyButton = ZPButton::buttonWithTitle(QStringLiteral("Copy to left"), ZPButton::kStandardStyle,
                                                 [this] { copyToLeft(); }, bar);
    m_mergeButton = ZPButton::buttonWithTitle(QStringLiteral("Merge"), ZPButton::kStandardStyle,
                                              [this] { mergeSelection(); }, bar);
    m_exportButton = ZPButton::buttonWithTitle(QStringLiteral("Export Result"), ZPButton::kStandardStyle,
                                               [this] { exportResult(); }, bar);
    // The texts on one line, the spinner and the actions on the next: at the
    // section's width all of them do not fit on one line.
    auto *texts = new QHBoxLayout;
    texts->addWidget(m_selectionLabel);
    texts->addStretch(1);
    texts->addWidget(m_legendLabel);
    texts->addStretch(1);
    texts->addWidget(m_netSizeLabel);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(kBarSpacing);
    actions->addWidget(m_spinner);
    actions->addStretch(1);
    for (ZPButton *button : {m_rightCopyButton, m_leftCopyButton, m_mergeButton, m_exportButton})
        actions->addWidget(button);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kBarSpacing);
    layout->addLayout(texts);
    layout->addLayout(actions);
    // Gives the label its first text, "0 items selected"; m_table must exist by now.
    refreshSelectionLabel();
    return bar;
}

// --- Choosing and comparing ---

void ZPFolderCompareViewController::pickSide(bool left)
{
    // An empty list means that nothing was chosen, and the side keeps its former folder.
    const QList<QUrl> chosen = ZPOpenPanel::chooseURLs(window(), false, true, false);
    if (chosen.isEmpty())
        return;
    ZPBookmarkStore::shared()->rememberURL(chosen.constFirst());
    (left ? m_left : m_right) = chosen.constFirst();
    (left ? leftPathBar() : rightPathBar())->setPathText(chosen.constFirst().toLocalFile());
    // The first folder picked is just stored and shown in its path bar. From the second on, a pick
    // on either side starts a comparison with the folder held for the other.
    if (!m_left.isEmpty() && !m_right.isEmpty())
        compareLeftURL(m_left, m_right);
}

void ZPFolderCompareViewController::chooseBoth()
{
    // Whatever is chosen is remembered, but a comparison needs two locations. With three chosen,
    // the first two are compared, left and right in the order of the list; with one, nothing
    // further happens.
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), false, true, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    if (locations.size() >= 2)
        compareLeftURL(locations.at(0), locations.at(1));
}

void ZPFolderCompareViewController::compareLeftURL(const QUrl &left, const QUrl &right)
{
    m_left = left;
    m_right = right;
    // Reads the flag and clears it in one step, so it applies to this comparison alone. The value
    // is passed along to applyComparison, because by the time the result arrives a later call may
    // have set the flag again.
    const bool recordInHistory = !std::exchange(m_omitNextHistoryEntry, false);
    ZPBookmarkStore::shared()->startAccessingPath(leftPath());
    ZPBookmarkStore::shared()->startAccessingPath(rightPath());
    setPathTexts(leftPath(), rightPath());
    // The content area is shown before there is a result, so the spinner and its entry count can
    // be seen while the folders are read.
    showContent();
    showTitle(ZPSectionPage::pairTitle(leftPath(), rightPath()));

    // Set before the work starts: a result that is ready at once may be
    // applied before runAlongside returns.
    m_comparing = true;
    updateSpinner();
    m_spinner->setEntriesRead(0);
    // Ends the comparison that may still be running before the new one gets its relay and its
    // work.
    m_runner.stop();
    // The worker reports through this relay rather than calling the spinner itself, since widgets
    // belong to the main thread.
    const auto relay = m_runner.progressRelay<qint64>([this](const qint64 &count) { m_spinner->setEntriesRead(count); });
    // A newer comparison raises this one's stop flag, which ends its walks.
    m_runner.runAlongside(
        [left, right, relay, options = ZPAppSettings::shared()->scanOptions(),
         byContent = ZPAppSettings::shared()->compareFolderContents()](const ZPTaskContext &context) {
            // Counts both sides together, as the engine is given one callback for the whole
            // comparison. With 1000 entries the spinner is told 256, 512 and 768; the last 232 are
            // not reported, and a comparison with fewer than 256 entries leaves the count at 0.
            qint64 entries = 0;
            const auto countEntry = [&entries, &relay](const QString &) {
                if (++entries % kEntriesPerReport == 0)
                    relay.report(entries);
            };
            Comparison comparison;
            // Folders, options and the content setting were captured when the comparison started,
            // so a setting changed in the meantime does not mix into a running one. That change
            // starts a comparison of its own through settingsChanged.
            comparison.result = ZPFolderCompareEngine::compareLeftURL(left, right, options, countEntry,
                                                                      &context.stopFlag());
            // Works on the finished result of the scan and gets the same stop flag, so this step
            // can be ended early too.
            if (byContent)
                ZPFileContentComparer::compareContents(comparison.result, &context.stopFlag());
            // Built last, after the content step has worked on the result, and still on the
            // worker, which keeps this work off the main thread.
            comparison.rows = ZPFolderVisibleRows(comparison.result.root);
            return comparison;
        },
        [this, recordInHistory](Comparison comparison) { applyComparison(std::move(comparison), recordInHistory); });
}

// Takes over a finished comparison. The result is stored before the refresh calls, because
// refreshVisible, refreshFilterTitles and the labels all read m_result.
void ZPFolderCompareViewController::applyComparison(Comparison comparison, bool recordInHistory)
{
    // Moving the result hands over its root pointer and leaves the nodes where they are, so the
    // rows built from that tree on the worker still fit it.
    m_result = std::move(comparison.result);
    m_visibleRows = std::move(comparison.rows);
    m_comparing = false;
    m_exportButton->setEnabled(true);
    // Follows the clearing of m_comparing, which isBusy reads. The spinner goes on turning if a
    // copy, merge or export is still running.
    updateSpinner();
    refreshVisible();
    refreshFilterTitles();
    m_legendLabel->setText(legendStringWithIdentical(m_result->identicalCount, m_result->differentCount,
                                                     m_result->leftOnlyCount, m_result->rightOnlyCount));
    m_netSizeLabel->setText(netSizeText(m_result->netSizeChange));
    showUnreadable(m_unreadableLabel, m_result->unreadable);
    if (recordInHistory)
        ZPHistoryStore::shared()->addItemWithKind(ZPHistoryItem::kFolderCompareKind, {leftPath(), rightPath()},
                                                  ZPSectionPage::pairTitle(leftPath(), rightPath()));
}

// Also called by the constructor to set the starting state. The result is dropped before
// refreshVisible runs, which is what empties the table.
void ZPFolderCompareViewController::presentEmptyState()
{
    m_runner.stop();
    // Cleared here as well as in applyComparison, so that a comparison cut short does not keep the
    // spinner turning. Running actions are left alone, and updateSpinner still counts them.
    m_comparing = false;
    m_left.clear();
    m_right.clear();
    m_result.reset();
    m_unreadableLabel->hide();
    m_visibleRows = ZPFolderVisibleRows();
    m_exportButton->setEnabled(false);
    setPathTexts(QString(), QString());
    refreshVisible();
    updateSpinner();
    showEmptyState();
    showSectionTitle();
}

// A click on the switch's title flips the switch, as on a titled check box.
bool ZPFolderCompareViewController::eventFilter(QObject *watched, QEvent *event)
{
    // toggle() emits toggled like a click on the box itself, so compareContentsToggled runs either
    // way. The event is then passed on to the base class instead of being swallowed.
    if (watched == m_contentSwitchTitle && event->type() == QEvent::MouseButtonRelease)
        m_contentSwitch->toggle();
    return ZPSectionController::eventFilter(watched, event);
}

// Saves the user's choice and starts no comparison itself; that is left to settingsChanged, which
// listens to the settings' didChange signal.
void ZPFolderCompareViewController::compareContentsToggled(bool on)
{
    ZPAppSettings *settings = ZPAppSettings::shared();
    // True when settingsChanged has just brought the switch in line with a setting changed
    // elsewhere. Returning here keeps the two from calling each other in a circle.
    if (settings->compareFolderContents() == on)
        return;
    settings->setCompareFolderContents(on);
    settings->save();
}

void ZPFolderCompareViewController::settingsChanged()
{
    const ZPAppSettings *settings = ZPAppSettings::shared();
    // Compared with the values last seen rather than with the switch, which shows just one of the
    // three settings.
    if (settings->includeHiddenFiles() == m_lastIncludeHidden && settings->followSymlinks() == m_lastFollowSymlinks
        && settings->compareFolderContents() == m_lastCompareContents)
        return;
    // Remembered before the switch is set and before the new comparison, so a further didChange
    // with the same values ends at the test above.
    m_lastIncludeHidden = settings->includeHiddenFiles();
    m_lastFollowSymlinks = settings->followSymlinks();
    m_lastCompareContents = settings->compareFolderContents();
    m_contentSwitch->setChecked(m_lastCompareContents);
    if (m_left.isEmpty() || m_right.isEmpty())
        return;
    // Set after the last early return and right before the call that uses it up. Set any earlier,
    // it could stay behind and drop the history entry of the next comparison the user starts.
    m_omitNextHistoryEntry = true;
    compareLeftURL(m_left, m_right);
}

bool ZPFolderCompareViewController::isBusy() const
{
    return m_comparing || m_actionsRunning > 0;
}

// Called after each change to m_comparing or m_actionsRunning. If a comparison ends while one copy
// runs, m_actionsRunning is still 1 and the spinner stays on. The isAnimating test keeps a second
// task from restarting a spinner that already turns.
void ZPFolderCompareViewController::updateSpinner()
{
    if (isBusy() && !m_spinner->isAnimating())
        m_spinner->startAnimation();
    else if (!isBusy())
        m_spinner->stopAnimation();
}

// --- Filters, search and rows ---

void ZPFolderCompareViewController::filterClicked(ZPFolderFilter filter)
{
    m_filter = filter;
    refreshFilterTitles();
    updateActionButtonHighlights();
    refreshVisible();
}

void ZPFolderCompareViewController::filterTextChanged()
{
    refreshVisible();
}

void ZPFolderCompareViewController::refreshFilterTitles()
{
    for (ZPButton *button : std::as_const(m_filterButtons)) {
        const auto filter = ZPFolderFilter(button->tag());
        // Before the first result the button keeps its bare title; afterwards it reads like
        // "Different  12".
        if (m_result)
            button->setText(QStringLiteral("%1  %2").arg(filterTitle(filter)).arg(filterCount(*m_result, filter)));
        button->setZpStyle(filter == m_filter ? ZPButton::kMutedAccentStyle : ZPButton::kQuietStyle);
    }
    updateActionButtonHighlights();
}

// Points to the copy that fits the filter: with Left only shown, "Copy to right" gets the primary
// style. This is a matter of looks; the copy actions do not depend on the filter.
void ZPFolderCompareViewController::updateActionButtonHighlights()
{
    m_rightCopyButton->setZpStyle(m_filter == ZPFolderFilter::LeftOnly ? ZPButton::kPrimaryStyle
                                                                       : ZPButton::kStandardStyle);
    m_leftCopyButton->setZpStyle(m_filter == ZPFolderFilter::RightOnly ? ZPButton::kPrimaryStyle
                                                                       : ZPButton::kStandardStyle);
}

// Filters the stored rows again without reading the folders, so typing in the search field starts
// no comparison. Without a result the model gets an empty list.
void ZPFolderCompareViewController::refreshVisible()
{
    m_rows->setRows(m_result ? m_visibleRows.rows(m_filter, m_searchField->text()) : std::vector<ZPFolderRow>());
    // Called directly as well as through selectionChanged, because a selection model that is reset
    // emits no signal for it.
    refreshSelectionLabel();
}

void ZPFolderCompareViewController::refreshSelectionLabel()
{
    // Counts rows, not cells, so a row is counted once however many columns it has.
    const qsizetype selected = m_table->selectionModel()->selectedRows().size();
    m_selectionLabel->setText(QStringLiteral("%1 items selected").arg(selected));
}

// A folder is opened or closed in place; a file present on both sides goes to
// openFileCompareHandler if one is set. A file on one side has nothing to be compared with, and
// the double click does nothing.
void ZPFolderCompareViewController::doubleClicked(int row)
{
    if (row < 0 || row >= m_rows->rowCount())
        return;
    // The node belongs to the result tree, not to the row, so it can still be used after
    // refreshVisible has replaced the rows.
    ZPFolderNode *node = m_rows->rowAt(row).node;
    if (node->isDirectory) {
        node->expanded = !node->expanded;
        refreshVisible();
        const auto &rows = m_rows->rows();
        // The list was rebuilt, so the folder is looked up by its node instead of trusting the old
        // row number. If the filter or search no longer shows it, nothing is selected.
        const auto place = std::find_if(rows.begin(), rows.end(), [node](const ZPFolderRow &shown) {
            return shown.node == node;
        });
        if (place != rows.end())
            m_table->selectRow(int(place - rows.begin()));
        return;
    }
    if (!node->leftPath().isEmpty() && !node->rightPath().isEmpty() && openFileCompareHandler)
        openFileCompareHandler(QUrl::fromLocalFile(node->leftPath()), QUrl::fromLocalFile(node->rightPath()));
}

QString ZPFolderCompareViewController::netSizeText(qint64 netSizeChange)
{
    // Zero counts as growth and is shown with a "+".
    const QString sign = netSizeChange >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
    // Written so that the most negative change has a magnitude too.
    const quint64 magnitude = netSizeChange >= 0 ? quint64(netSizeChange) : quint64(-(netSizeChange + 1)) + 1;
    return QStringLiteral("Net size change: %1%2").arg(sign, ZPTheme::formatBytes(magnitude));
}

QString ZPFolderCompareViewController::legendStringWithIdentical(qint64 identical, qint64 different, qint64 leftOnly,
                                                                 qint64 rightOnly)
{
    const auto item = [](ZPFolderStatus status, const QString &text) {
        // Non-breaking spaces are used because rich text folds a run of ordinary ones into one.
        // The dot takes its colour from the row delegate, so legend and table agree.
        return QStringLiteral("<span style=\"color:%1\">●&nbsp;&nbsp;</span><span style=\"color:%2\">%3</span>")
            .arg(ZPFolderRowDelegate::dotColorForStatus(status).name(), ZPTheme::secondaryText().name(), text);
    };
    const QStringList items = {
        item(ZPFolderStatus::Identical, QStringLiteral("%1 identical").arg(identical)),
        item(ZPFolderStatus::Different, QStringLiteral("%1 different").arg(different)),
        item(ZPFolderStatus::LeftOnly, QStringLiteral("%1 left only").arg(leftOnly)),
        item(ZPFolderStatus::RightOnly, QStringLiteral("%1 right only").arg(rightOnly)),
    };
    return items.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
}

// --- Actions ---

bool ZPFolderCompareViewController::hasResultAndFolders() const
{
    // presentEmptyState clears all three together, but while the first comparison runs the folders
    // are set and the result is not there yet.
    return m_result && !m_left.isEmpty() && !m_right.isEmpty();
}

void ZPFolderCompareViewController::copyToRight()
{
    copyOneSide(true);
}

void ZPFolderCompareViewController::copyToLeft()
{
    copyOneSide(false);
}

// Copies the nodes found on one side into the other folder. It takes them from the whole result
// tree, whatever rows are selected or filtered out, and asks the user before anything is written.
void ZPFolderCompareViewController::copyOneSide(bool fromLeft)
{
    if (!hasResultAndFolders())
        return;
    // The status names the side that has the items, so copying from the left looks for LeftOnly
    // and writes to the right folder.
    const ZPFolderStatus status = fromLeft ? ZPFolderStatus::LeftOnly : ZPFolderStatus::RightOnly;
    const QList<const ZPFolderNode *> nodes = ZPFolderCompareEngine::topLevelNodesWithStatus(status,
                                                                                             m_result->root.get());
    if (nodes.isEmpty()) {
        ZPDialog::informTitle(QStringLiteral("Nothing to Copy"),
                              fromLeft ? QStringLiteral("There are no Left only files to copy from the left folder "
                                                        "to the right folder.")
                                       : QStringLiteral("There are no Right only files to copy from the right folder "
                                                        "to the left folder."));
        return;
    }
    const bool confirmed = ZPDialog::confirmTitle(
        fromLeft ? QStringLiteral("Copy Left Only Files?") : QStringLiteral("Copy Right Only Files?"),
        fromLeft ? QStringLiteral("This will copy all Left only files from the left folder to the right folder.")
                 : QStringLiteral("This will copy all Right only files from the right folder to the left folder."),
        QStringLiteral("Copy"));
    if (!confirmed)
        return;
    const QString destination = fromLeft ? rightPath() : leftPath();
    const QString fallback = fromLeft ? QStringLiteral("Could not copy Left only files to the right folder.")
                                      : QStringLiteral("Could not copy Right only files to the left folder.");
    // The nodes are plain pointers into the result tree. Capturing the root, though the work does
    // not use it by name, keeps that tree alive if a newer comparison replaces m_result during the
    // copy. The closing `true` asks for a new comparison, since the copy changes the destination.
    runFolderAction(
        [root = m_result->root, nodes, fromLeft, destination, fallback]() -> ActionOutcome {
            // Checked on the worker right before copying, for all nodes at once, so a refusal
            // leaves the destination as it was.
            const QString added = itemAddedSinceComparison(nodes, destination);
            if (!added.isEmpty())
                return {added, {}};
            ZPFolderError error;
            if (!ZPFolderCompareEngine::copyNodes(nodes, fromLeft, destination, &error))
                return {errorText(error, fallback), {}};
            // Both texts empty: success with nothing to reveal. The comparison that follows shows
            // the effect of the copy.
            return {};
        },
        true);
}

// Hands the whole result tree to the engine, not the rows selected in the table. The user confirms
// first and then picks a location; cancelling either step leaves the disk untouched.
void ZPFolderCompareViewController::mergeSelection()
{
    if (!hasResultAndFolders())
        return;
    if (!ZPDialog::confirmTitle(QStringLiteral("Merge Folders?"),
                                QStringLiteral("This will merge all files in the left folder and the right folder "
                                               "into a new folder, keeping the subfolder structure."),
                                QStringLiteral("Merge")))
        return;
    // The chooser opens in the folder that holds the right one: for "/data/new" it starts in
    // "/data".
    const QUrl location =
        ZPFolderChoosers::chooseMergeLocation(window(), QFileInfo(rightPath()).absolutePath());
    if (location.isEmpty())
        return;
    ZPBookmarkStore::shared()->rememberURL(location);
    runFolderAction(
        [root = m_result->root, directory = location.toLocalFile(), left = leftPath(),
         right = rightPath()]() -> ActionOutcome {
            // The new folder's name is made from both folder names, and it is worked out in the
            // background just before the merge, close to the moment it is used.
            const QString merged = ZPFolderCompareEngine::uniqueMergedFolderPathInDirectory(
                directory, folderName(left, QStringLiteral("left")), folderName(right, QStringLiteral("right")));
            ZPFolderError error;
            if (!ZPFolderCompareEngine::exportMergedTree(root.get(), QUrl::fromLocalFile(merged), &error)) {
                // The folder is new, so removing it leaves no half merge behind.
                ZPFileCopier::removeItem(merged);
                return {errorText(error, QStringLiteral("Could not create the merged folder.")), {}};
            }
            // The path goes to revealHandler once the merge is done. The `false` below means that
            // no new comparison follows.
            return {{}, merged};
        },
        false);
}

// Needs a result but no selection, and writes the whole comparison rather than the rows now shown.
void ZPFolderCompareViewController::exportResult()
{
    if (!m_result) {
        ZPDialog::informTitle(QStringLiteral("Nothing to Export"),
                              QStringLiteral("Compare two folders first, then export the result to a PDF file."));
        return;
    }
    // For "/data/old" and "/data/new" this proposes "old-new-compare.pdf".
    const QString proposed = QStringLiteral("%1-%2-compare.pdf")
                                 .arg(folderName(leftPath(), QStringLiteral("left")),
                                      folderName(rightPath(), QStringLiteral("right")));
    const QString startFolder = m_right.isEmpty() ? QDir::homePath() : QFileInfo(rightPath()).absolutePath();
    const QUrl destination = ZPFolderChoosers::choosePDFDestination(window(), startFolder, proposed);
    if (destination.isEmpty())
        return;
    ZPBookmarkStore::shared()->rememberURL(destination);
    // The worker gets its own copy of the result, because applyComparison or presentEmptyState may
    // replace or clear m_result while the report is being written.
    auto result = std::make_shared<const ZPFolderCompareResult>(*m_result);
    runFolderAction(
        [result, destination, left = leftPath(), right = rightPath()]() -> ActionOutcome {
            ZPFolderError error;
            if (!ZPFolderCompareEngine::exportResult(result.get(), left, right, destination, &error))
                return {errorText(error, QStringLiteral("Could not export the folder compare result.")), {}};
            return {{}, destination.toLocalFile()};
        },
        false);
}

// Copies, merges and exports run in the background and are never dropped:
// a newer comparison does not stop them, and their outcome is shown as long
// as the section exists.
void ZPFolderCompareViewController::runFolderAction(std::function<ActionOutcome()> work, bool compareAgain)
{
    // A count rather than a flag, as a second action can start before the first has ended.
    // finishFolderAction takes it down again.
    ++m_actionsRunning;
    updateSpinner();
    // Read on the main thread before the work is queued; the worker has no access to m_left and
    // m_right, which may change while it runs.
    const QStringList folders = {leftPath(), rightPath()};
    QtConcurrent::run(ZPBackgroundRunner::pool(), [work = std::move(work), folders] {
        for (const QString &folder : folders)
            ZPBookmarkStore::shared()->startAccessingPath(folder);
        return work();
    }).then(QCoreApplication::instance(), [self = QPointer(this), compareAgain](const ActionOutcome &outcome) {
        // The outcome arrives on the main thread; the section may be gone by then.
        if (self)
            self->finishFolderAction(outcome, compareAgain);
    });
}

void ZPFolderCompareViewController::finishFolderAction(const ActionOutcome &outcome, bool compareAgain)
{
    // Lowered before a dialog opens. The dialogs below wait for an answer, and the spinner would
    // otherwise go on turning behind them although the work is over.
    --m_actionsRunning;
    updateSpinner();
    if (!outcome.errorText.isEmpty()) {
        // A copy that failed part of the way has changed a folder: the shown
        // result is out of date, and comparing again is one click away.
        if (compareAgain && !m_left.isEmpty() && !m_right.isEmpty()) {
            if (ZPDialog::runTitle(kFailureTitle, outcome.errorText, QStringLiteral("Compare Again"),
                                   QStringLiteral("OK")) == ZPDialogHost::kActionResult)
                compareLeftURL(m_left, m_right);
            return;
        }
        // Reached by a failed merge or export, and by a failed copy once the folders have been
        // cleared.
        ZPDialog::informTitle(kFailureTitle, outcome.errorText);
        return;
    }
    // Set by merge and export; a copy leaves it empty and goes straight on to the comparison
    // below.
    if (!outcome.revealPath.isEmpty()) {
        ZPBookmarkStore::shared()->rememberURL(QUrl::fromLocalFile(outcome.revealPath));
        if (revealHandler)
            revealHandler(outcome.revealPath);
    }
    if (compareAgain && !m_left.isEmpty() && !m_right.isEmpty())
        compareLeftURL(m_left, m_right);
}
