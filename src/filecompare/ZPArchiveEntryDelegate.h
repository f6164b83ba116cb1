#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Paints the cells of an archive entry table: alternating rows on the card,
// marked rows in the theme's difference colours (an entry only this side
// has in the colour of its side: removed on the left, added on the right),
// text of size 12 shortened in the middle, 8 points from the cell's edges.
class ZPArchiveEntryDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 26;

    ZPArchiveEntryDelegate(bool isLeft, QObject *parent = nullptr);

    // The fill of a row with the given mark (an int of ZPEntryMark); none
    // for an unmarked row.
    QColor markColor(int mark) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_isLeft;
};
