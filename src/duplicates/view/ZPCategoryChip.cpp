/*
 * Draws a checkable two-line button from the text set on it. The text is split at its newline: the
 * first part goes above, the second below in smaller type. The checked state picks border, fill
 * and text colours, so whoever sets it decides the look.
 */
#include "duplicates/view/ZPCategoryChip.h"

#include "ui/ZPTheme.h"

#include <QPainter>

namespace {

constexpr int kChipHeight = 44;
constexpr int kChipWidth = 150;
constexpr qreal kCornerRadius = 8;

} // namespace

ZPCategoryChip::ZPCategoryChip(qint64 tag, QWidget *parent)
    : QAbstractButton(parent)
    , m_tag(tag)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

QSize ZPCategoryChip::sizeHint() const
{
    return {kChipWidth, kChipHeight};
}

void ZPCategoryChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    painter.setPen(QPen(chosen ? ZPTheme::accent() : ZPTheme::separator(), 1));
    painter.setBrush(chosen ? ZPTheme::accentMuted() : ZPTheme::cardBackground());
    // Half a pixel inwards centres the 1-pixel border on the pixel grid and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);

    const QStringList lines = text().split(QLatin1Char('\n'));
    const QRect inner = rect().adjusted(10, 5, -10, -5);
    const QRect top(inner.left(), inner.top(), inner.width(), inner.height() / 2);
    // Takes the rest of the height: 44 leaves 34 inside, so 17 and 17.
    const QRect bottom(inner.left(), top.bottom() + 1, inner.width(), inner.height() - top.height());
    painter.setFont(ZPTheme::mediumFontOfSize(12));
    painter.setPen(ZPTheme::primaryText());
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, lines.value(0));
    painter.setFont(ZPTheme::regularFontOfSize(10));
    painter.setPen(chosen ? ZPTheme::primaryText() : ZPTheme::secondaryText());
    painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(lines.value(1), Qt::ElideRight, bottom.width()));
}
