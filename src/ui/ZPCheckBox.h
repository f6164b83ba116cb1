#pragma once

#include <QCheckBox>

// A check box drawn in the theme's colours: a dark rounded box with a border
// when off, a gold box with a dark tick when on. It has no title of its own.
class ZPCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit ZPCheckBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;
};
