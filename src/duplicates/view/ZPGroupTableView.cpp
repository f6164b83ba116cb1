/*
 * Settles a left press on a row in a fixed order: its check box first, then ZPGroupClickRule, and
 * the stock list behaviour for what is left.
 */
#include "duplicates/view/ZPGroupTableView.h"

#include "duplicates/view/ZPGroupClickRule.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kCheckBoxInset = 12;
constexpr int kCheckBoxSize = 18;

} // namespace

ZPGroupTableView::ZPGroupTableView(QWidget *parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QRect ZPGroupTableView::checkBoxRect(const QRect &rowRect)
{
    // A row at (0, 0) that is 56 high has its centre at y 27, so its box starts at (12, 18).
    return {rowRect.left() + kCheckBoxInset, rowRect.center().y() - kCheckBoxSize / 2, kCheckBoxSize, kCheckBoxSize};
}

QList<int> ZPGroupTableView::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // The selection model promises no order, so the rows are sorted from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ZPGroupTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        if (checkBoxRect(visualRect(index)).contains(event->position().toPoint())) {
            Q_EMIT checkBoxClicked(index.row());
            // Returning before the base class sees the press is what leaves the selection alone.
            return;
        }
        const bool shiftHeld = event->modifiers().testFlag(Qt::ShiftModifier);
        const bool controlHeld = event->modifiers().testFlag(Qt::ControlModifier);
        if (ZPGroupClickRule::deselectsClickedRow(selectionModel()->isSelected(index),
                                                  selectionModel()->selectedIndexes().size(), shiftHeld,
                                                  controlHeld)) {
            // The base class would keep the row selected on a plain press, so it is bypassed here
            // too.
            selectionModel()->select(index, QItemSelectionModel::Deselect);
            return;
        }
    }
    QListView::mousePressEvent(event);
}
