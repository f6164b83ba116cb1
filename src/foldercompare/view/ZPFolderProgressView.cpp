/*
 * Draws a turning arc beside a count label while work runs. Starting the animation runs a timer
 * and shows the widget; each tick advances the angle and asks for a repaint, which draws the arc
 * from that angle. Stopping halts the timer, clears the count and hides the widget.
 */
#include "foldercompare/view/ZPFolderProgressView.h"

#include "ui/ZPTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>

namespace {

constexpr int kSpinnerSize = 16;
constexpr int kFrameMilliseconds = 50;
constexpr int kDegreesPerFrame = 30;
constexpr int kArcSpanDegrees = 270;

} // namespace

ZPFolderProgressView::ZPFolderProgressView(QWidget *parent)
    : QWidget(parent)
    , m_entries(new QLabel(this))
{
    m_entries->setFont(ZPTheme::regularFontOfSize(12));
    QPalette colors = m_entries->palette();
    colors.setColor(QPalette::WindowText, ZPTheme::secondaryText());
    m_entries->setPalette(colors);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSpinnerSize + 8, 0, 0, 0);
    layout->addWidget(m_entries);
    setMinimumHeight(kSpinnerSize);
    m_timer.setInterval(kFrameMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make one turn, so at 50 ms a frame a turn takes about 600 ms;
        // the modulo brings 330 + 30 back to 0.
        m_angle = (m_angle + kDegreesPerFrame) % 360;
        update();
    });
    hide();
}

void ZPFolderProgressView::startAnimation()
{
    m_timer.start();
    show();
}

void ZPFolderProgressView::stopAnimation()
{
    m_timer.stop();
    setEntriesRead(-1);
    hide();
}

void ZPFolderProgressView::setEntriesRead(qint64 count)
{
    m_entries->setText(count < 0 ? QString() : QStringLiteral("%1 entries read").arg(QLocale().toString(count)));
}

QString ZPFolderProgressView::entriesText() const
{
    return m_entries->text();
}

void ZPFolderProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ZPTheme::secondaryText(), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF circle(2, (height() - kSpinnerSize) / 2.0 + 1, kSpinnerSize - 2, kSpinnerSize - 2);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // makes the spinner turn clockwise.
    painter.drawArc(circle, -m_angle * 16, kArcSpanDegrees * 16);
}
