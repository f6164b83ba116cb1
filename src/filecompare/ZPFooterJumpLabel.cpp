#include "filecompare/ZPFooterJumpLabel.h"

#include "ui/ZPTheme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString kDot = QStringLiteral("●  ");

} // namespace

ZPFooterJumpLabel::ZPFooterJumpLabel(qint64 tag, QWidget *parent)
    : QWidget(parent)
    , m_tag(tag)
{
    setFont(ZPTheme::regularFontOfSize(12));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ZPFooterJumpLabel::setItem(const QColor &dotColor, const QString &text)
{
    m_dotColor = dotColor;
    m_text = text;
    updateGeometry();
    update();
}

QString ZPFooterJumpLabel::shownText() const
{
    return kDot + m_text;
}

void ZPFooterJumpLabel::setJumpEnabled(bool enabled)
{
    m_jumpEnabled = enabled;
    if (enabled)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QSize ZPFooterJumpLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(shownText()))) + 2, int(std::ceil(metrics.height())) + 4);
}

void ZPFooterJumpLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    const qreal dotWidth = metrics.horizontalAdvance(kDot);
    const QRectF area = rect();
    painter.setPen(m_dotColor.isValid() ? m_dotColor : ZPTheme::secondaryText());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, kDot);
    painter.setPen(ZPTheme::secondaryText());
    const QString shown = metrics.elidedText(m_text, Qt::ElideMiddle, std::max<qreal>(0, area.width() - dotWidth));
    painter.drawText(area.adjusted(dotWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void ZPFooterJumpLabel::mousePressEvent(QMouseEvent *event)
{
    if (m_jumpEnabled && jumpAction && event->button() == Qt::LeftButton) {
        jumpAction(this);
        return;
    }
    QWidget::mousePressEvent(event);
}
