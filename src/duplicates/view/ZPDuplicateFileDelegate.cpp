/*
 * Paints one file row from the model's roles, without keeping state of its own. The keep button's
 * place comes from the list view, which tests clicks against the same rectangle, so what is drawn
 * and what reacts stay together. Path and detail share the room to its right.
 */
#include "duplicates/view/ZPDuplicateFileDelegate.h"

#include "duplicates/view/ZPDuplicateFileListModel.h"
#include "duplicates/view/ZPDuplicateFileListView.h"
#include "ui/ZPTheme.h"

#include <QPainter>

namespace {

// The button ends at 8 + 22 = 30 pixels, so text starting at 40 leaves a gap of 10.
constexpr int kTextLeft = 40;
constexpr int kSidePadding = 10;

} // namespace

QString ZPDuplicateFileDelegate::keepGlyph(bool keep)
{
    return keep ? QStringLiteral("○") : QStringLiteral("−");
}

void ZPDuplicateFileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    painter->save();
    // Filled first, so that button and text land on top of the selection colour.
    if (option.state.testFlag(QStyle::State_Selected))
        painter->fillRect(option.rect, ZPTheme::sidebarSelection());
    const bool keep = index.data(ZPDuplicateFileListModel::KeepRole).toBool();
    const QRect button = ZPDuplicateFileListView::keepButtonRect(option.rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(keep ? ZPTheme::separator() : ZPTheme::danger(), 1));
    painter->setBrush(ZPTheme::buttonFill());
    painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter->setFont(ZPTheme::mediumFontOfSize(15));
    painter->setPen(keep ? ZPTheme::secondaryText() : ZPTheme::danger());
    painter->drawText(button, Qt::AlignCenter, keepGlyph(keep));

    const QRect textArea = option.rect.adjusted(kTextLeft, 3, -kSidePadding, -3);
    const QRect pathRect(textArea.left(), textArea.top(), textArea.width(), textArea.height() / 2);
    // With a 36-pixel row the text area is 30 high, giving 15 to the path and 15 to this line.
    const QRect detailRect(textArea.left(), pathRect.bottom() + 1, textArea.width(), textArea.height() / 2);
    painter->setFont(ZPTheme::regularFontOfSize(12));
    painter->setPen(keep ? ZPTheme::primaryText() : ZPTheme::secondaryText());
    // Cutting the middle keeps the start of the path and the file name readable. The metrics are
    // read after setFont, so they measure the font drawn here.
    painter->drawText(pathRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideMiddle, pathRect.width()));
    painter->setFont(ZPTheme::regularFontOfSize(10));
    painter->setPen(ZPTheme::tertiaryText());
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(ZPDuplicateFileListModel::DetailRole).toString());
    painter->restore();
}

QSize ZPDuplicateFileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, ZPDuplicateFileListView::kRowHeight};
}
