/*
 * Paints one clickable row and turns a left click into a call of its handler. The row holds only
 * its title, symbol name and selected flag; painting derives colours and positions from these and
 * the current size. A click does not change the flag, so whoever sets the handler must also call
 * setSelected.
 */
#include "app/ZPSidebarItemView.h"

#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kCornerRadius = 8;
constexpr int kAccentBarWidth = 3;
constexpr int kAccentBarHeight = 18;
constexpr qreal kAccentBarRadius = 2;
constexpr int kIconLeft = 16;
constexpr int kIconSize = 16;
constexpr qreal kSymbolPoints = 13;
constexpr int kTitleGap = 10;
constexpr int kTitleRightMargin = 20;
constexpr qreal kTitlePoints = 13;

} // namespace

ZPSidebarItemView::ZPSidebarItemView(const QString &title, const QString &symbolName, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_symbolName(symbolName)
{
    setFont(ZPTheme::regularFontOfSize(kTitlePoints));
    setAccessibleName(title);
}

void ZPSidebarItemView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void ZPSidebarItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ZPTheme::sidebarSelection());
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        painter.setBrush(ZPTheme::accent());
        // Drawn after the selection background so that it stays on top. In a row 36 high it starts
        // at (36 - 18) / 2 = 9.
        painter.drawRoundedRect(QRectF(0, (height() - kAccentBarHeight) / 2.0, kAccentBarWidth, kAccentBarHeight),
                                kAccentBarRadius, kAccentBarRadius);
    }
    const QColor symbolColor = m_selected ? ZPTheme::accent() : ZPTheme::secondaryText();
    const QPixmap symbol = ZPThemeFactory::symbolNamed(m_symbolName, kSymbolPoints, symbolColor,
                                                       devicePixelRatioF());
    const QRectF iconBox(kIconLeft, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    // The pixmap is made for the screen's pixel ratio, so centring needs its size in logical
    // units; its raw pixel size would shift it on a scaled display.
    const QSizeF symbolSize = symbol.deviceIndependentSize();
    painter.drawPixmap(QPointF(iconBox.center().x() - symbolSize.width() / 2,
                               iconBox.center().y() - symbolSize.height() / 2),
                       symbol);

    const int titleLeft = kIconLeft + kIconSize + kTitleGap;
    // In a row 200 wide the title starts at 42 and has 200 - 42 - 20 = 138 left before it is
    // elided.
    const QRect titleBox(titleLeft, 0, width() - titleLeft - kTitleRightMargin, height());
    painter.setPen(m_selected ? ZPTheme::primaryText() : ZPTheme::secondaryText());
    painter.setFont(font());
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, titleBox.width()));
}

void ZPSidebarItemView::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press makes Qt deliver the matching release here too. Other buttons stay
    // unaccepted and pass on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ZPSidebarItemView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clickHandler)
        clickHandler();
}
