/*
 * Paints each table cell in layers: the row's fill, then the selection, then the shortened text.
 * The mark arrives from the model as an int through MarkRole, and the side given at construction
 * decides the colour of an entry found on one side only.
 */
#include "filecompare/ZPArchiveEntryDelegate.h"

#include "filecompare/ZPArchiveEntryModel.h"
#include "ui/ZPTheme.h"

#include <QPainter>

namespace {

constexpr int kCellPadding = 8;

} // namespace

ZPArchiveEntryDelegate::ZPArchiveEntryDelegate(bool isLeft, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_isLeft(isLeft)
{
}

QColor ZPArchiveEntryDelegate::markColor(int mark) const
{
    switch (ZPEntryMark(mark)) {
    case ZPEntryMark::OneSideOnly: return m_isLeft ? ZPTheme::diffRemoved() : ZPTheme::diffAdded();
    case ZPEntryMark::SizeDiffers: return ZPTheme::diffModified();
    case ZPEntryMark::Same: break;
    }
    // An invalid colour means no fill; paint tests for it before falling back to the alternating
    // rows.
    return {};
}

void ZPArchiveEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The view uses one painter for many cells, so font and pen must be restored at the end.
    painter->save();
    const QColor mark = markColor(index.data(ZPArchiveEntryModel::MarkRole).toInt());
    if (mark.isValid())
        painter->fillRect(option.rect, mark);
    else if (index.row() % 2 == 1)
        painter->fillRect(option.rect, ZPTheme::elevatedBackground());
    // Filled after the mark, because the reverse order would let the mark cover the selection.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, ZPTheme::accentMuted());

    const bool name = index.column() == ZPArchiveEntryModel::NameColumn;
    const QFont font = ZPTheme::regularFontOfSize(12);
    painter->setFont(font);
    painter->setPen(name ? ZPTheme::primaryText() : ZPTheme::secondaryText());
    // Shortening and drawing share this rectangle: a cell 100 wide leaves 84 for text.
    const QRect textRect = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QString text = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                                       textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | (name ? Qt::AlignLeft : Qt::AlignRight), text);
    painter->restore();
}

QSize ZPArchiveEntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}
