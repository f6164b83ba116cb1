/*
 * Turns page sizes into row positions for a given row width, with the first row at 0. appendRow
 * fills four parallel lists with each row's top, height and two image heights, and rowAt and
 * rowsBetween search the tops, which ascend. setRows fixes the width before it adds rows, and the
 * static rectangle functions divide a row into cards, caption and image area.
 */
#include "filecompare/ZPPdfPageLayout.h"

#include <algorithm>
#include <cmath>

int ZPPdfPageLayout::imageWidthForRowWidth(int rowWidth)
{
    return std::max(kMinimumImageWidth, int(std::floor((rowWidth - kCardSpacing) * 0.5)) - 2 * kImageInset);
}

int ZPPdfPageLayout::heightForImage(const QSizeF &imageSize, int width)
{
    if (imageSize.width() < 1 || imageSize.height() <= 0)
        return kMinimumImageHeight;
    // A 595 x 842 page at width 374 gives 529.3, rounded up to 530.
    const int height = int(std::ceil(imageSize.height() / imageSize.width() * width));
    return std::clamp(height, kMinimumImageHeight, kMaximumImageHeight);
}

void ZPPdfPageLayout::setRows(const QList<ZPPDFCompareItem> &items, int rowWidth)
{
    clear();
    m_rowWidth = rowWidth;
    m_imageWidth = imageWidthForRowWidth(rowWidth);
    appendRows(items);
}

void ZPPdfPageLayout::appendRows(const QList<ZPPDFCompareItem> &items)
{
    for (const ZPPDFCompareItem &item : items)
        appendRow(item);
}

void ZPPdfPageLayout::clear()
{
    // The widths are kept, so rows appended after a clear are laid out at the last width set.
    m_tops.clear();
    m_heights.clear();
    m_leftHeights.clear();
    m_rightHeights.clear();
}

void ZPPdfPageLayout::appendRow(const ZPPDFCompareItem &item)
{
    const int left = heightForImage(item.leftPageNumber > 0 ? item.leftPageSize : QSizeF(), m_imageWidth);
    const int right = heightForImage(item.rightPageNumber > 0 ? item.rightPageSize : QSizeF(), m_imageWidth);
    const int top = m_tops.isEmpty() ? 0 : m_tops.last() + m_heights.last() + kRowSpacing;
    m_tops.append(top);
    // The taller image sets the height: 530 and 88 give 10 + 15 + 8 + 530 + 10 = 573, and the next
    // row starts at 573 + 16 = 589.
    m_heights.append(kCaptionTop + kCaptionHeight + kCaptionToImage + std::max(left, right) + kImageInset);
    m_leftHeights.append(left);
    m_rightHeights.append(right);
}

int ZPPdfPageLayout::totalHeight() const
{
    return m_tops.isEmpty() ? 0 : m_tops.last() + m_heights.last();
}

QRect ZPPdfPageLayout::rowRect(qsizetype row) const
{
    return QRect(0, m_tops.at(row), m_rowWidth, m_heights.at(row));
}

qsizetype ZPPdfPageLayout::rowAt(int y) const
{
    const auto below = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    qsizetype row = std::max<qsizetype>(0, (below - m_tops.cbegin()) - 1);
    // A y in the gap counts for the row after it: with row 0 ending at 573 and row 1 starting at
    // 589, 580 gives 1.
    while (row < rowCount() && m_tops.at(row) + m_heights.at(row) <= y)
        ++row;
    return row;
}

std::pair<qsizetype, qsizetype> ZPPdfPageLayout::rowsBetween(int top, int bottom) const
{
    const qsizetype first = rowAt(top);
    // A row that starts exactly at bottom is left out.
    const auto after = std::lower_bound(m_tops.cbegin(), m_tops.cend(), bottom);
    return {first, std::max(first, qsizetype(after - m_tops.cbegin()))};
}

QRect ZPPdfPageLayout::cardRect(const QRect &row, bool left)
{
    const int width = (row.width() - kCardSpacing) / 2;
    // QRect::right() is left plus width less 1, hence the + 1. An odd pixel goes to the gap: a row
    // 801 wide has two cards of 394 and a gap of 13.
    const int x = left ? row.left() : row.right() + 1 - width;
    return QRect(x, row.top(), width, row.height());
}

QRect ZPPdfPageLayout::captionRect(const QRect &card)
{
    return QRect(card.left() + kSideInset, card.top() + kCaptionTop, card.width() - 2 * kSideInset, kCaptionHeight);
}

QRect ZPPdfPageLayout::imageRect(const QRect &card, int imageHeight)
{
    const int top = card.top() + kCaptionTop + kCaptionHeight + kCaptionToImage;
    return QRect(card.left() + kImageInset, top, card.width() - 2 * kImageInset, imageHeight);
}
