/*
 * Replaces the drawing, size and click area of the stock check box, while the checked state and
 * its toggling stay with QCheckBox.
 */
#include "ui/ZPCheckBox.h"

#include "ui/ZPTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kBoxSize = 18;
constexpr qreal kBoxRadius = 5;
constexpr qreal kTickWidth = 2;

} // namespace

ZPCheckBox::ZPCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

QSize ZPCheckBox::sizeHint() const
{
    // The extra 2 leaves one unit on each side of the box for the focus ring.
    return {kBoxSize + 2, kBoxSize + 2};
}

QSize ZPCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

bool ZPCheckBox::hitButton(const QPoint &position) const
{
    // The whole widget takes clicks, since the custom box need not lie where the platform style
    // expects its own indicator.
    return rect().contains(position);
}

void ZPCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the box and insets its path by half the pen width: in a widget 20 wide the path runs
    // from 1.5 to 18.5 and the stroke covers 1 to 19.
    const QRectF box((width() - kBoxSize) / 2.0 + 0.5, (height() - kBoxSize) / 2.0 + 0.5, kBoxSize - 1, kBoxSize - 1);
    const bool on = isChecked();
    QColor fill = on ? ZPTheme::goldFill() : ZPTheme::buttonFill();
    // Hovering changes the border only while the box is off; a checked box keeps its gold border.
    QColor border = on ? ZPTheme::goldFill() : (underMouse() ? ZPTheme::accent() : ZPTheme::dropBorder());
    if (!isEnabled()) {
        fill.setAlphaF(0.4f);
        border.setAlphaF(0.4f);
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kBoxRadius, kBoxRadius);
    if (hasFocus()) {
        painter.setPen(QPen(ZPTheme::accent(), 1));
        painter.setBrush(Qt::NoBrush);
        // One unit outside the box, the ring's stroke reaches exactly 0 and 20 in a widget 20
        // wide, so a smaller widget would clip it.
        painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), kBoxRadius + 1, kBoxRadius + 1);
    }
    if (!on)
        return;
    QPainterPath tick;
    // The tick's three points are fractions of the box, so they follow kBoxSize.
    tick.moveTo(box.left() + box.width() * 0.26, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.69);
    tick.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.33);
    painter.setPen(QPen(QColor::fromRgbF(0.16f, 0.12f, 0.06f), kTickWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}
