/*
 * A single-selection list that turns presses on the keep button and the context menu choice into
 * signals carrying the row. It changes no marks itself; the receiver does.
 */
#include "duplicates/view/ZPDuplicateFileListView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr int kButtonInset = 8;
constexpr int kButtonSize = 22;

} // namespace

ZPDuplicateFileListView::ZPDuplicateFileListView(QWidget *parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QRect ZPDuplicateFileListView::keepButtonRect(const QRect &rowRect)
{
    // A 36-pixel row starting at 0 has its centre at 17, so the button starts at 6.
    return {rowRect.left() + kButtonInset, rowRect.center().y() - kButtonSize / 2, kButtonSize, kButtonSize};
}

void ZPDuplicateFileListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton
        && keepButtonRect(visualRect(index)).contains(event->position().toPoint())) {
        Q_EMIT keepButtonClicked(index.row());
        // Skipping the base class leaves the selection as it was.
        return;
    }
    QListView::mousePressEvent(event);
}

void ZPDuplicateFileListView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    QMenu menu(this);
    const QAction *show = menu.addAction(QStringLiteral("Show in Folder"));
    // Dismissing the menu gives a null action, which does not match.
    if (menu.exec(event->globalPos()) == show)
        Q_EMIT showInFolderRequested(index.row());
}
