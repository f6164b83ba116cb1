#pragma once

#include <QStyledItemDelegate>

// Paints a group row: check box, name, detail line and, on the right, the
// bytes of every copy.
class ZPDuplicateGroupDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // A check box in the look of ZPCheckBox.
    static void paintCheckBox(QPainter *painter, const QRectF &box, bool checked);
};
