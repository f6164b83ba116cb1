/*
 * Paints one row of the group list from the model's roles: background first, then the check box,
 * the two text lines and the size. The box position and the row height come from ZPGroupTableView,
 * so the painting follows the table's own geometry. The painter is shared between rows, so paint()
 * saves it first and restores it at the end.
 */
#include "duplicates/view/ZPDuplicateGroupDelegate.h"

#include "duplicates/view/ZPDuplicateGroupListModel.h"
#include "duplicates/view/ZPGroupTableView.h"
#include "ui/ZPTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Has to stay to the right of the box given by checkBoxRect(), or the texts would run into it.
constexpr int kTextLeft = 42;
constexpr int kSidePadding = 12;
constexpr int kSizeWidth = 90;
constexpr qreal kBoxRadius = 4;

void paintRowBackground(QPainter *painter, const QStyleOptionViewItem &option)
{
    if (option.state.testFlag(QStyle::State_Selected))
        painter->fillRect(option.rect, ZPTheme::sidebarSelection());
    // Drawn after the fill, so the separator stays visible on a selected row.
    painter->setPen(ZPTheme::separator());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

} // namespace

void ZPDuplicateGroupDelegate::paintCheckBox(QPainter *painter, const QRectF &box, bool checked)
{
    // This setting, the pen and the brush are left changed, so the caller has to save and restore
    // the painter.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(checked ? ZPTheme::goldFill() : ZPTheme::dropBorder(), 1));
    painter->setBrush(checked ? ZPTheme::goldFill() : ZPTheme::buttonFill());
    // The pen is 1 wide and centred on the outline. Moving the outline in by half a pixel keeps
    // the border inside the box: a box from 0 to 16 is outlined from 0.5 to 15.5.
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);
    if (!checked)
        return;
    // The points are fractions of the box, so the tick scales with it. In a box of 20 they are
    // (5.2, 10.4), (8.6, 13.8) and (15, 6.6).
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.26, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.69);
    tick.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.33);
    painter->setPen(QPen(QColor::fromRgbF(0.16f, 0.12f, 0.06f), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath() also fills, treating an open path as closed, so the brush left from the box has
    // to go.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
}

void ZPDuplicateGroupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    painter->save();
    paintRowBackground(painter, option);
    paintCheckBox(painter, ZPGroupTableView::checkBoxRect(option.rect),
                  index.data(Qt::CheckStateRole).toInt() == Qt::Checked);

    // A row 400 wide leaves 400 - 42 - 102 = 256 for the texts.
    const QRect textArea = option.rect.adjusted(kTextLeft, 8, -(kSizeWidth + kSidePadding), -8);
    const QRect nameRect(textArea.left(), textArea.top(), textArea.width(), textArea.height() / 2);
    // bottom() is the last pixel line inside the name's rectangle, hence the 1.
    const QRect detailRect(textArea.left(), nameRect.bottom() + 1, textArea.width(), textArea.height() / 2);
    painter->setFont(ZPTheme::mediumFontOfSize(13));
    painter->setPen(ZPTheme::primaryText());
    // The font has to be set before this, since fontMetrics() measures with the current one.
    // Cutting in the middle keeps the end of the name, such as a file extension, readable.
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideMiddle, nameRect.width()));
    painter->setFont(ZPTheme::regularFontOfSize(11));
    painter->setPen(ZPTheme::secondaryText());
    const QString detail = index.data(ZPDuplicateGroupListModel::DetailRole).toString();
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(detail, Qt::ElideRight, detailRect.width()));

    // Takes the full row height, so the size is centred against both text lines.
    const QRect sizeRect(option.rect.right() - kSizeWidth - kSidePadding, option.rect.top(), kSizeWidth,
                         option.rect.height());
    painter->setFont(ZPTheme::mediumFontOfSize(12));
    painter->setPen(ZPTheme::primaryText());
    painter->drawText(sizeRect, Qt::AlignRight | Qt::AlignVCenter,
                      index.data(ZPDuplicateGroupListModel::SizeRole).toString());
    painter->restore();
}

QSize ZPDuplicateGroupDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, ZPGroupTableView::kRowHeight};
}
