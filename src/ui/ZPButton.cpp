/*
 * Draws the button itself instead of leaving it to the platform style. Style, hover flag and
 * enabled state together pick a set of three colours through currentLook(), which paintEvent()
 * reads afresh each time, so no colours are cached. Enter and leave events drive the hover flag,
 * and whatever changes one of these inputs has to request a repaint. The corner radius is stored
 * apart from the style, and changing the style later does not alter it.
 */
#include "ui/ZPButton.h"

#include "ui/ZPTheme.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Room on each side of the title when a button sizes itself to its title.
constexpr int kTitlePadding = 14;
// The title of every button is medium 13 points.
constexpr qreal kTitlePoints = 13;
constexpr qreal kStandardCornerRadius = 8;
constexpr qreal kQuietCornerRadius = 10;

QColor fraction(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

QColor darkTitle()
{
    return fraction(0.16, 0.12, 0.06);
}

// An unknown style number falls to the default case and looks like the standard style.
ZPButton::Look normalLook(qint64 style)
{
    switch (style) {
    case ZPButton::kPrimaryStyle:
        return {ZPTheme::goldFill(), darkTitle(), Qt::transparent};
    case ZPButton::kDestructiveStyle:
        return {ZPTheme::dangerFill(), Qt::white, Qt::transparent};
    case ZPButton::kPlainStyle:
        return {Qt::transparent, ZPTheme::secondaryText(), Qt::transparent};
    case ZPButton::kQuietStyle:
        return {ZPTheme::cardBackground(), ZPTheme::secondaryText(), Qt::transparent};
    case ZPButton::kMutedAccentStyle:
        return {ZPTheme::accentMuted(), ZPTheme::primaryText(), Qt::transparent};
    default:
        return {ZPTheme::buttonFill(), ZPTheme::primaryText(), Qt::transparent};
    }
}

// The default case serves the standard style. Plain, quiet and muted accent would land there too,
// but showsHoverLook() filters them out first through hasHoverLook().
ZPButton::Look hoverLook(qint64 style)
{
    switch (style) {
    case ZPButton::kPrimaryStyle:
        return {fraction(0.96, 0.84, 0.52), darkTitle(), fraction(1.00, 0.92, 0.68)};
    case ZPButton::kDestructiveStyle:
        return {fraction(0.96, 0.46, 0.46), Qt::white, Qt::transparent};
    default:
        return {ZPTheme::goldFill(), darkTitle(), ZPTheme::goldFill()};
    }
}

bool hasHoverLook(qint64 style)
{
    return style != ZPButton::kPlainStyle && style != ZPButton::kQuietStyle
        && style != ZPButton::kMutedAccentStyle;
}

} // namespace

ZPButton::ZPButton(const QString &title, qint64 style, QWidget *parent)
    : QPushButton(title, parent)
{
    setFont(ZPTheme::mediumFontOfSize(kTitlePoints));
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    setZpStyle(style);
}

ZPButton *ZPButton::buttonWithTitle(const QString &title, qint64 style, std::function<void()> action,
                                    QWidget *parent)
{
    auto *button = new ZPButton(title, style, parent);
    // The radius is picked here and not in the constructor, so a quiet button built directly keeps
    // the member's default of 8 instead of 10.
    button->setCornerRadius(style == kQuietStyle ? kQuietCornerRadius : kStandardCornerRadius);
    // Calling an empty std::function throws, so a button without an action gets no connection.
    if (action)
        connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

void ZPButton::setZpStyle(qint64 style)
{
    m_style = style;
    update();
}

void ZPButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void ZPButton::setHovering(bool hovering)
{
    // Leaving early when nothing changed spares a repaint.
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    update();
}

bool ZPButton::showsHoverLook() const
{
    // The flag can stay true while the button is disabled under the pointer, so the enabled state
    // is tested here as well; once enabled again, the hover look returns without a new enter
    // event.
    return m_hovering && isEnabled() && isVisible() && hasHoverLook(m_style);
}

ZPButton::Look ZPButton::currentLook() const
{
    return showsHoverLook() ? hoverLook(m_style) : normalLook(m_style);
}

// The width follows the title in the button's current font: a title 60 wide gives 60 + 2 * 14 =
// 88.
QSize ZPButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * kTitlePadding, 28};
}

void ZPButton::paintEvent(QPaintEvent *)
{
    const Look look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A transparent border counts as none, and the fill then reaches the widget's edge with no
    // inset.
    const bool hasBorder = look.border.alphaF() > 0.01f;
    const QRectF bounds = hasBorder ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
    painter.setPen(hasBorder ? QPen(look.border, 1) : Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    // The ring is painted before the title, so the text stays on top where they meet.
    if (hasFocus())
        paintFocusRing(painter);
    QColor title = look.title;
    // Only the title fades when disabled; scaling its own alpha keeps a translucent title colour
    // proportionate, so 1.0 becomes 0.45 and 0.5 becomes 0.225.
    if (!isEnabled())
        title.setAlphaF(title.alphaF() * 0.45f);
    painter.setPen(title);
    painter.setFont(font());
    // Leaves 4 free on each side of the centred title and shortens a longer one with an ellipsis.
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8);
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

// Two points of the accent colour just inside the edge, following the corners.
void ZPButton::paintFocusRing(QPainter &painter) const
{
    painter.save();
    painter.setPen(QPen(ZPTheme::accent(), 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and its path sits 1 inside the edge, so the stroke covers 0 to 2. Taking 1
    // off the radius keeps the ring's corners concentric with the button's.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_cornerRadius - 1, m_cornerRadius - 1);
    painter.restore();
}

void ZPButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    setHovering(true);
}

void ZPButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    setHovering(false);
}

void ZPButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
