#pragma once

#include <QAbstractButton>

// A category filter chip: the category's name over its group count and
// bytes, drawn filled while it is the chosen category.
class ZPCategoryChip : public QAbstractButton
{
    Q_OBJECT

public:
    ZPCategoryChip(qint64 tag, QWidget *parent = nullptr);

    qint64 tag() const { return m_tag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_tag;
};
