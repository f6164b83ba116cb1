#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

class QPainter;

// One row of the page list: two cards side by side, each with the caption
// "Page n" (or "—"), the page's preview scaled proportionally, or "No page"
// where the side has none. The list draws the rows in view with it; it is no
// widget of its own, so a list of thousands of pages costs only its geometry.
class ZPPDPagePairView
{
public:
    // A side's page: its preview (null until drawn), its number (0: no page)
    // and whether drawing it failed.
    void setLeftImage(const QImage &image, qint64 pageNumber, bool failed = false);
    void setRightImage(const QImage &image, qint64 pageNumber, bool failed = false);
    void applyKind(qint64 kind, bool selected);
    // The image heights at a row width, from the pages' sizes.
    void updateImageHeights(int rowWidth, const QSizeF &leftPageSize, const QSizeF &rightPageSize);
    static int heightForImage(const QSizeF &image, int width);

    qint64 kind() const { return m_kind; }
    qint64 pageIndex = 0;

    QString caption(bool left) const;
    // "No page" for a side without a page, a sentence for one that could
    // not be drawn; empty when the side shows (or will show) its preview.
    QString placeholder(bool left) const;
    QColor cardColor(bool left) const;
    QColor borderColor() const;
    int borderWidth() const;
    int imageHeight(bool left) const { return left ? m_leftImageHeight : m_rightImageHeight; }

    void paint(QPainter &painter, const QRect &row) const;

private:
    struct Side {
        QImage image;
        qint64 pageNumber = 0;
        bool failed = false;
    };

    void paintCard(QPainter &painter, const QRect &card, const Side &side, bool left) const;
    const Side &side(bool left) const { return left ? m_left : m_right; }

    Side m_left;
    Side m_right;
    qint64 m_kind = 0;
    bool m_selected = false;
    int m_leftImageHeight = 120;
    int m_rightImageHeight = 120;
};
