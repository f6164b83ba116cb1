#pragma once

#include <QStyledItemDelegate>

// Paints a file row: the keep button ("○" for a kept copy, "−" in the
// danger colour for a copy to remove), the full path and its size and date.
class ZPDuplicateFileDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QString keepGlyph(bool keep);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
