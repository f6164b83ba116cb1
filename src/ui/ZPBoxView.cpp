/*
 * Paints one rounded rectangle from stored colours and a radius, and each setter schedules a
 * repaint after storing its value.
 */
#include "ui/ZPBoxView.h"

#include <QPainter>
#include <QPainterPath>

ZPBoxView::ZPBoxView(const QColor &fill, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_radius(radius)
{
}

void ZPBoxView::setFillColor(const QColor &fill)
{
    m_fill = fill;
    update();
}

void ZPBoxView::setBorderColor(const QColor &border)
{
    m_border = border;
    update();
}

void ZPBoxView::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ZPBoxView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hasBorder = m_border.alphaF() > 0.01f;
    // A pen one unit wide straddles its path, so the half-unit inset keeps the stroke inside the
    // widget: at width 100 the path runs from 0.5 to 99.5.
    const QRectF bounds = hasBorder ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
    painter.setPen(hasBorder ? QPen(m_border, 1) : Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(bounds, m_radius, m_radius);
}
