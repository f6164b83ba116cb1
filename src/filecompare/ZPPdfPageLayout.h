#pragma once

#include "filecompare/ZPPDFCompareItem.h"

#include <QList>
#include <QRect>
#include <QSizeF>

// The geometry of the page list: every row's top and height at a given
// width, worked out from the page sizes alone, so rows far from view never
// need their previews. Rows are 16 apart; in each row two cards of equal
// width 12 apart, the caption 10 below a card's top, the image 8 below the
// caption and 10 from the card's sides and bottom.
class ZPPdfPageLayout
{
public:
    static constexpr int kRowSpacing = 16;
    static constexpr int kCardSpacing = 12;
    static constexpr int kCaptionTop = 10;
    static constexpr int kCaptionHeight = 15;
    static constexpr int kCaptionToImage = 8;
    static constexpr int kImageInset = 10;
    static constexpr int kSideInset = 12;
    static constexpr int kMinimumImageWidth = 80;
    static constexpr int kMinimumImageHeight = 88;
    static constexpr int kMaximumImageHeight = 1100;

    // max(80, floor((rowWidth - 12) / 2) - 20).
    static int imageWidthForRowWidth(int rowWidth);
    // 88 without an image; else the image's height at width, within 88 to 1100.
    static int heightForImage(const QSizeF &imageSize, int width);

    void setRows(const QList<ZPPDFCompareItem> &items, int rowWidth);
    void appendRows(const QList<ZPPDFCompareItem> &items);
    void clear();

    int rowWidth() const { return m_rowWidth; }
    int imageWidth() const { return m_imageWidth; }
    qsizetype rowCount() const { return m_tops.size(); }
    int totalHeight() const;
    QRect rowRect(qsizetype row) const;
    int leftImageHeight(qsizetype row) const { return m_leftHeights.at(row); }
    int rightImageHeight(qsizetype row) const { return m_rightHeights.at(row); }
    // The first row whose bottom is below y (rowCount() when none).
    qsizetype rowAt(int y) const;
    // The rows that meet the band from top to bottom, as [first, end).
    std::pair<qsizetype, qsizetype> rowsBetween(int top, int bottom) const;

    // Within a row's rectangle: each card, and the image area in a card.
    static QRect cardRect(const QRect &row, bool left);
    static QRect captionRect(const QRect &card);
    static QRect imageRect(const QRect &card, int imageHeight);

private:
    void appendRow(const ZPPDFCompareItem &item);

    int m_rowWidth = 0;
    int m_imageWidth = kMinimumImageWidth;
    QList<int> m_tops;
    QList<int> m_heights;
    QList<int> m_leftHeights;
    QList<int> m_rightHeights;
};
