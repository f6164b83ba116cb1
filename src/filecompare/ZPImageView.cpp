#include "filecompare/ZPImageView.h"

#include <QMovie>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kCornerRadius = 8;

} // namespace

ZPImageView::ZPImageView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, 40);
}

void ZPImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ZPImageView::setMovie(QMovie *movie)
{
    if (m_movie)
        m_movie->deleteLater();
    m_movie = movie;
    movie->setParent(this);
    connect(movie, &QMovie::frameChanged, this, [this] {
        if (m_movie)
            setImage(m_movie->currentImage());
    });
    movie->start();
}

void ZPImageView::clear()
{
    if (m_movie) {
        m_movie->stop();
        m_movie->deleteLater();
        m_movie = nullptr;
    }
    m_image = QImage();
    update();
}

QRectF ZPImageView::pictureRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF size = QSizeF(m_image.size() / m_image.devicePixelRatio()).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ZPImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF target = pictureRect();
    QPainterPath clip;
    clip.addRoundedRect(target, kCornerRadius, kCornerRadius);
    painter.setClipPath(clip);
    painter.drawImage(target, m_image);
}
