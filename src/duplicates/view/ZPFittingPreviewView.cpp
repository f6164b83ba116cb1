/*
 * Paints one pixmap centred, shrunk when its shown size does not fit the widget and never drawn
 * larger than that size.
 */
#include "duplicates/view/ZPFittingPreviewView.h"

#include <QPainter>

ZPFittingPreviewView::ZPFittingPreviewView(QWidget *parent)
    : QWidget(parent)
{
}

void ZPFittingPreviewView::setImage(const QPixmap &pixmap, const QSize &shownSize)
{
    m_pixmap = pixmap;
    m_shownSize = shownSize;
    update();
}

void ZPFittingPreviewView::clear()
{
    setImage(QPixmap(), QSize());
}

void ZPFittingPreviewView::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = m_shownSize.boundedTo(size());
    // A 640 by 220 image in a 320 by 200 widget is bounded to 320 by 200, then drawn at 320 by
    // 110.
    const QSize drawn = m_shownSize.scaled(fitted, Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    painter.drawPixmap(target, m_pixmap);
}
