#pragma once

#include <QColor>
#include <QWidget>

// A plain view filled with one colour, with rounded corners and an optional
// border: the cards, tiles, badges and bars of the interface.
class ZPBoxView : public QWidget
{
    Q_OBJECT

public:
    explicit ZPBoxView(const QColor &fill, qreal radius, QWidget *parent = nullptr);

    void setFillColor(const QColor &fill);
    void setBorderColor(const QColor &border);
    void setCornerRadius(qreal radius);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border = Qt::transparent;
    qreal m_radius = 0;
};
