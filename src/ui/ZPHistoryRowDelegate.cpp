/*
 * Paints a history row as a rounded card with two lines of text, read from the item under
 * kTitleRole and kSubtitleRole. Drawing goes from the card to the title and then to the subtitle,
 * whose place follows from the title's box. The row height is a constant, so the insets, gaps and
 * font sizes here have to fit into it together.
 */
#include "ui/ZPHistoryRowDelegate.h"

#include "ui/ZPTheme.h"

#include <QPainter>

namespace {

constexpr int kCardInset = 4;
constexpr qreal kCardRadius = 10;
constexpr int kTextSideInset = 14;
constexpr int kTitleTop = 10;
constexpr int kSubtitleGap = 4;
constexpr qreal kTitlePoints = 14;
constexpr qreal kSubtitlePoints = 12;

} // namespace

void ZPHistoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Insets of 4 turn a 56 pixel row into a 48 pixel card and leave 8 pixels between the cards of
    // adjoining rows.
    const QRectF card = QRectF(option.rect).adjusted(kCardInset, kCardInset, -kCardInset, -kCardInset);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->setPen(selected ? QPen(ZPTheme::accent(), 1) : Qt::NoPen);
    painter->setBrush(selected ? ZPTheme::sidebarSelection() : ZPTheme::cardBackground());
    // A pen of width 1 is centred on its path. Moving the path in by half a pixel keeps the border
    // inside the card and on whole pixels, so antialiasing does not smear it.
    painter->drawRoundedRect(selected ? card.adjusted(0.5, 0.5, -0.5, -0.5) : card, kCardRadius, kCardRadius);

    const int textWidth = int(card.width()) - 2 * kTextSideInset;
    const int textLeft = int(card.left()) + kTextSideInset;
    const QFont titleFont = ZPTheme::mediumFontOfSize(kTitlePoints);
    const QFontMetrics titleMetrics(titleFont);
    const QRect titleBox(textLeft, int(card.top()) + kTitleTop, textWidth, titleMetrics.height());
    painter->setFont(titleFont);
    painter->setPen(ZPTheme::primaryText());
    painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(kTitleRole).toString(), Qt::ElideMiddle, textWidth));

    const QFont subtitleFont = ZPTheme::regularFontOfSize(kSubtitlePoints);
    const QFontMetrics subtitleMetrics(subtitleFont);
    // QRect::bottom() is top + height - 1, hence the + 1: a title box at 14 with height 20 has its
    // bottom at 33, and the subtitle starts at 38.
    const QRect subtitleBox(textLeft, titleBox.bottom() + 1 + kSubtitleGap, textWidth, subtitleMetrics.height());
    painter->setFont(subtitleFont);
    painter->setPen(ZPTheme::tertiaryText());
    painter->drawText(subtitleBox, Qt::AlignLeft | Qt::AlignVCenter,
                      subtitleMetrics.elidedText(index.data(kSubtitleRole).toString(), Qt::ElideMiddle, textWidth));
    painter->restore();
}

QSize ZPHistoryRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}
