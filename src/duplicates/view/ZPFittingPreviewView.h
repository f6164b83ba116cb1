#pragma once

#include <QPixmap>
#include <QWidget>

// The preview image, drawn centred at a given size. It asks for no size of
// its own, so a large image never widens the window.
class ZPFittingPreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit ZPFittingPreviewView(QWidget *parent = nullptr);

    void setImage(const QPixmap &pixmap, const QSize &shownSize);
    void clear();
    bool hasImage() const { return !m_pixmap.isNull(); }
    QSize shownSize() const { return m_shownSize; }

    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    QSize m_shownSize;
};
