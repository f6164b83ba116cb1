/*
 * Draws one row of a page comparison as two cards, each with a caption and a page image, a note or
 * a blank box. The setters only store state and ask for no repaint. Images come before
 * updateImageHeights, which reads the page numbers stored with them, and paint then uses the
 * stored heights, kind and selection.
 */
#include "filecompare/ZPPDPagePairView.h"

#include "filecompare/ZPPdfPageLayout.h"
#include "textdiff/ZPDiffRow.h"
#include "ui/ZPTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kCardRadius = 10;
constexpr qreal kImageRadius = 6;

} // namespace

// The three values are replaced together, so an image never stays paired with an older page number
// or failure flag.
void ZPPDPagePairView::setLeftImage(const QImage &image, qint64 pageNumber, bool failed)
{
    m_left = {image, pageNumber, failed};
}

void ZPPDPagePairView::setRightImage(const QImage &image, qint64 pageNumber, bool failed)
{
    m_right = {image, pageNumber, failed};
}

void ZPPDPagePairView::applyKind(qint64 kind, bool selected)
{
    m_kind = kind;
    m_selected = selected;
}

void ZPPDPagePairView::updateImageHeights(int rowWidth, const QSizeF &leftPageSize, const QSizeF &rightPageSize)
{
    const int width = ZPPdfPageLayout::imageWidthForRowWidth(rowWidth);
    // A side without a page passes an empty size, whatever size the caller gave, and leaves the
    // height for that case to the page layout.
    m_leftImageHeight = heightForImage(m_left.pageNumber > 0 ? leftPageSize : QSizeF(), width);
    m_rightImageHeight = heightForImage(m_right.pageNumber > 0 ? rightPageSize : QSizeF(), width);
}

int ZPPDPagePairView::heightForImage(const QSizeF &image, int width)
{
    return ZPPdfPageLayout::heightForImage(image, width);
}

QString ZPPDPagePairView::caption(bool left) const
{
    const qint64 number = side(left).pageNumber;
    return number > 0 ? QStringLiteral("Page %1").arg(number) : QStringLiteral("—");
}

QString ZPPDPagePairView::placeholder(bool left) const
{
    // A missing page is tested before a failed one, so a side with no page says "No page" even if
    // its failed flag is set.
    if (side(left).pageNumber <= 0)
        return QStringLiteral("No page");
    if (side(left).failed)
        return QStringLiteral("This page could not be drawn.");
    return QString();
}

// An added page exists only on the right and a removed one only on the left, so just that card is
// tinted; the opposite card keeps the plain background. A modified pair tints both, and unchanged
// or unknown kinds tint neither.
QColor ZPPDPagePairView::cardColor(bool left) const
{
    switch (m_kind) {
    case ZPDiffRow::Added: return left ? ZPTheme::cardBackground() : ZPTheme::diffAdded();
    case ZPDiffRow::Removed: return left ? ZPTheme::diffRemoved() : ZPTheme::cardBackground();
    case ZPDiffRow::Modified: return ZPTheme::diffModified();
    default: return ZPTheme::cardBackground();
    }
}

QColor ZPPDPagePairView::borderColor() const
{
    return m_selected ? ZPTheme::accent() : ZPTheme::separator();
}

int ZPPDPagePairView::borderWidth() const
{
    return m_selected ? 2 : 1;
}

void ZPPDPagePairView::paint(QPainter &painter, const QRect &row) const
{
    paintCard(painter, ZPPdfPageLayout::cardRect(row, true), m_left, true);
    paintCard(painter, ZPPdfPageLayout::cardRect(row, false), m_right, false);
}

void ZPPDPagePairView::paintCard(QPainter &painter, const QRect &card, const Side &shown, bool left) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The card's own colour goes over the card background, since the kind
    // colours are translucent tints.
    const qreal inset = borderWidth() / 2.0;
    // A pen is centred on the outline it draws. Insetting by half its width, 1 for the selected
    // border of 2 and 0.5 for the normal border of 1, keeps the whole border inside the card.
    const QRectF outline = QRectF(card).adjusted(inset, inset, -inset, -inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ZPTheme::cardBackground());
    painter.drawRoundedRect(outline, kCardRadius, kCardRadius);
    painter.setBrush(cardColor(left));
    painter.setPen(QPen(borderColor(), borderWidth()));
    painter.drawRoundedRect(outline, kCardRadius, kCardRadius);

    painter.setPen(ZPTheme::secondaryText());
    painter.setFont(ZPTheme::regularFontOfSize(11));
    painter.drawText(ZPPdfPageLayout::captionRect(card), Qt::AlignLeft | Qt::AlignVCenter, caption(left));

    const QRect area = ZPPdfPageLayout::imageRect(card, imageHeight(left));
    const QString note = placeholder(left);
    // The note wins over an image, so a page marked as failed shows its message even if an image
    // is stored.
    if (!note.isEmpty()) {
        painter.setPen(ZPTheme::tertiaryText());
        painter.setFont(ZPTheme::regularFontOfSize(12));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, note);
    } else if (!shown.image.isNull()) {
        // Fits the image into the area without distorting it, centred across and aligned to the
        // top. A 400 by 800 image in a 300 by 400 area becomes 200 by 400 and starts 50 from the
        // left edge.
        QSizeF fitted = QSizeF(shown.image.size()).scaled(QSizeF(area.size()), Qt::KeepAspectRatio);
        const QRectF target(area.left() + (area.width() - fitted.width()) / 2, area.top(), fitted.width(),
                            fitted.height());
        QPainterPath rounded;
        rounded.addRoundedRect(target, kImageRadius, kImageRadius);
        // The clip rounds the image's corners. It lasts until restore() below, so it does not cut
        // off the card painted next.
        painter.setClipPath(rounded);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, shown.image);
    } else {
        painter.setPen(Qt::NoPen);
        // The page exists and has not failed but has no image yet; a box with the same corner
        // radius holds its place.
        painter.setBrush(ZPTheme::contentBackground());
        painter.drawRoundedRect(QRectF(area), kImageRadius, kImageRadius);
    }
    painter.restore();
}
