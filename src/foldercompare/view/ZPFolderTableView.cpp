/*
 * Sets up a table whose five narrow columns have fixed widths while the two name columns split the
 * rest. The constructor fixes the look and the narrow columns; each resize then recomputes the
 * name columns, unless the viewport's width is unchanged.
 */
#include "foldercompare/view/ZPFolderTableView.h"

#include "foldercompare/view/ZPFolderRowDelegate.h"
#include "foldercompare/view/ZPFolderRowModel.h"
#include "ui/ZPTheme.h"

#include <QHeaderView>
#include <QResizeEvent>

#include <array>

namespace {

// Widths of the dot, left size, gap, right pad and right size columns.
constexpr std::array<std::pair<int, int>, 5> kFixedColumns = {{
    {ZPFolderRowModel::kDotColumn, 22},
    {ZPFolderRowModel::kLeftSizeColumn, 80},
    {ZPFolderRowModel::kGapColumn, 28},
    {ZPFolderRowModel::kRightPadColumn, 22},
    {ZPFolderRowModel::kRightSizeColumn, 80},
}};
// The sum of the widths above, 22 + 80 + 28 + 22 + 80; it must change with them, or the name
// columns no longer fill the table.
constexpr int kFixedColumnsWidth = 232;

} // namespace

ZPFolderTableView::ZPFolderTableView(ZPFolderRowModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_delegate(new ZPFolderRowDelegate(model, this))
{
    // Comes before the column widths below, since the header has no sections to size until a model
    // is set.
    setModel(model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(ZPFolderRowDelegate::kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A style's own minimum section size can exceed 22 pixels and would widen the narrow columns.
    horizontalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ZPTheme::cardBackground());
    setPalette(colors);
    for (const auto &[column, width] : kFixedColumns)
        setColumnWidth(column, width);
}

int ZPFolderTableView::nameColumnWidth(int tableWidth)
{
    // A width of 1000 gives (1000 - 232) / 2 = 384 for each name; below 472 the minimum of 120
    // takes over and the columns run past the right edge.
    return std::max(kMinimumNameWidth, (tableWidth - kFixedColumnsWidth) / 2);
}

void ZPFolderTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    balanceTableColumns();
}

void ZPFolderTableView::balanceTableColumns()
{
    // The viewport excludes a vertical scroll bar that takes up room, so the right size column
    // isn't pushed out of view by it.
    const int width = viewport()->width();
    // Skips resizes that change only the height; the initial -1 lets the first one through.
    if (std::abs(width - m_lastTableWidth) < 1)
        return;
    m_lastTableWidth = width;
    for (const auto &[column, fixedWidth] : kFixedColumns)
        setColumnWidth(column, fixedWidth);
    setColumnWidth(ZPFolderRowModel::kLeftNameColumn, nameColumnWidth(width));
    setColumnWidth(ZPFolderRowModel::kRightNameColumn, nameColumnWidth(width));
}
