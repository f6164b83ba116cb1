/*
 * Lists the store's recorded runs as cards and reports a chosen one through didSelectItem.
 * reload() copies the store's items into m_items and adds one row for each in the same order, so a
 * row number is also an index into m_items, which openItem relies on. Clearing empties the store
 * first and then reloads from it. Double-click and Return both end in openItem.
 */
#include "ui/ZPHistoryViewController.h"

#include "store/ZPHistoryStore.h"
#include "ui/ZPButton.h"
#include "ui/ZPHistoryRowDelegate.h"
#include "ui/ZPLabel.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHeadingMargin = 28;
constexpr int kTableGap = 20;
constexpr int kTableMargin = 20;
constexpr int kClearButtonWidth = 128;
constexpr int kClearButtonHeight = 30;

} // namespace

ZPHistoryViewController::ZPHistoryViewController(QWidget *parent)
    : QWidget(parent)
    , m_table(new QListWidget(this))
    , m_clearButton(ZPButton::buttonWithTitle(QStringLiteral("Clear History"), ZPButton::kStandardStyle,
                                              [this] { clear(); }, this))
{
    ZPSectionPage::fillBackground(this, ZPTheme::contentBackground());
    m_heading = ZPThemeFactory::labelWithString(QStringLiteral("History"), 24, QFont::DemiBold, ZPTheme::primaryText(),
                                                this);
    m_emptyState = ZPThemeFactory::labelWithString(
        QStringLiteral("No comparisons or scans yet. Each one you run is listed here to run again."), 14, QFont::Normal,
        ZPTheme::secondaryText(), this);
    m_emptyState->setAlignment(Qt::AlignCenter);
    m_emptyState->setWordWrap(true);
    // ZPLabel gives itself a fixed vertical policy. Expanding lets this one fill the space of the
    // hidden table, so that its text stands in the middle of it.
    m_emptyState->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_clearButton->setFixedSize(kClearButtonWidth, kClearButtonHeight);
    // The page's margin is the table's; the header adds what brings the
    // heading and the button to their own distance from the edges.
    auto *header = new QHBoxLayout;
    // That is 28 - 20 = 8 extra pixels on each side.
    header->setContentsMargins(kHeadingMargin - kTableMargin, 0, kHeadingMargin - kTableMargin, 0);
    header->addWidget(m_heading, 1, Qt::AlignVCenter);
    header->addWidget(m_clearButton, 0, Qt::AlignVCenter);

    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Holds because the delegate gives every row the same height; a delegate with varying heights
    // would need this off.
    m_table->setUniformItemSizes(true);
    m_table->setItemDelegate(new ZPHistoryRowDelegate(m_table));
    // The viewport, not only the list around it, would fill the area behind the rows. With both
    // fills off the page's background shows between the cards.
    m_table->viewport()->setAutoFillBackground(false);
    m_table->setAutoFillBackground(false);
    // Key presses go to the focused list, not to this page, so Return is caught by filtering the
    // list's events.
    m_table->installEventFilter(this);
    connect(m_table, &QListWidget::doubleClicked, this, [this](const QModelIndex &index) { openItem(index.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kTableMargin, kHeadingMargin, kTableMargin, kTableMargin);
    layout->setSpacing(kTableGap);
    layout->addLayout(header);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_emptyState, 1);
    // Comes last because it fills the table and switches the visibility of both the table and the
    // empty text, which must exist by then.
    reload();
}

QString ZPHistoryViewController::kindLabel(qint64 kind)
{
    switch (kind) {
    case ZPHistoryItem::kFolderCompareKind:
        return QStringLiteral("Folder Compare");
    case ZPHistoryItem::kDuplicateScanKind:
        return QStringLiteral("Duplicate Finder");
    // A kind that matches neither case is labelled as a file comparison, so an unknown number
    // still gets a readable title.
    default:
        return QStringLiteral("File Compare");
    }
}

QString ZPHistoryViewController::titleLine(const ZPHistoryItem &item)
{
    // Both values go into a single arg() call, so a "%2" inside an item's title stays as it is;
    // chained calls would replace it. The same holds for paths in subtitleLine.
    return QStringLiteral("%1  ·  %2").arg(kindLabel(item.kind()), item.title());
}

QString ZPHistoryViewController::subtitleLine(const ZPHistoryItem &item)
{
    return QStringLiteral("%1   %2").arg(ZPTheme::formatDate(item.date()), item.paths().join(QStringLiteral("  ·  ")));
}

void ZPHistoryViewController::reload()
{
    m_items = ZPHistoryStore::shared()->items();
    m_table->clear();
    for (const ZPHistoryItem &item : std::as_const(m_items)) {
        // Giving the table as parent appends the row and makes the table its owner; the clear()
        // before the loop has deleted the former rows.
        auto *row = new QListWidgetItem(m_table);
        row->setData(ZPHistoryRowDelegate::kTitleRole, titleLine(item));
        row->setData(ZPHistoryRowDelegate::kSubtitleRole, subtitleLine(item));
        row->setToolTip(item.paths().join(QLatin1Char('\n')));
    }
    // Exactly one of the two is visible, so the one shown takes the whole stretch of the layout.
    m_table->setVisible(!m_items.isEmpty());
    m_emptyState->setVisible(m_items.isEmpty());
}

void ZPHistoryViewController::clear()
{
    ZPHistoryStore::shared()->clear();
    reload();
}

void ZPHistoryViewController::openItem(int row)
{
    // currentRow() is -1 when no row is current, and Return passes that straight on to here.
    if (row < 0 || row >= m_items.size())
        return;
    Q_EMIT didSelectItem(m_items.at(row));
}

bool ZPHistoryViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad. Returning true ends the
        // event here, so the list does not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openItem(m_table->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
