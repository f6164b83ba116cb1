#pragma once

#include <QStyledItemDelegate>

// Draws one history entry as a card: the kind and title on the first line,
// the date and paths on the second.
class ZPHistoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kTitleRole = Qt::UserRole + 1;
    static constexpr int kSubtitleRole = Qt::UserRole + 2;
    static constexpr int kRowHeight = 56;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
