/*
 * Paints the folder table's cells straight from the model's rows, without the base class's
 * drawing. A paint call looks up the row, fills the cell with its status colour, lays the
 * selection veil over that and then draws a dot, a name or a size according to the column.
 * Presence and size texts come from the row model's static helpers, so the painted cells follow
 * the same rules as the model's display texts.
 */
#include "foldercompare/view/ZPFolderRowDelegate.h"

#include "foldercompare/view/ZPFolderRowModel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QPainter>

namespace {

constexpr qreal kDotDiameter = 10;
constexpr qreal kNameFontSize = 12;
constexpr qreal kSizeFontSize = 11;
constexpr qreal kGlyphSize = 12;
constexpr int kGlyphGap = 6;
constexpr int kSizeRightInset = 8;
// Selected rows keep their status colour under a veil of the accent.
constexpr int kSelectionAlpha = 70;

} // namespace

ZPFolderRowDelegate::ZPFolderRowDelegate(const ZPFolderRowModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

// Identical leaves the switch and gets the plain content background, so only rows that differ
// stand out.
QColor ZPFolderRowDelegate::rowColorForStatus(ZPFolderStatus status)
{
    switch (status) {
    case ZPFolderStatus::Different:
        return ZPTheme::diffModified();
    case ZPFolderStatus::LeftOnly:
        return ZPTheme::diffRemoved();
    case ZPFolderStatus::RightOnly:
        return ZPTheme::diffAdded();
    case ZPFolderStatus::Identical:
        break;
    }
    return ZPTheme::contentBackground();
}

QColor ZPFolderRowDelegate::dotColorForStatus(ZPFolderStatus status)
{
    switch (status) {
    case ZPFolderStatus::Different:
        return ZPTheme::differentDot();
    case ZPFolderStatus::LeftOnly:
        return ZPTheme::removedDot();
    case ZPFolderStatus::RightOnly:
        return ZPTheme::kindPhotoDot();
    case ZPFolderStatus::Identical:
        break;
    }
    return ZPTheme::addedDot();
}

void ZPFolderRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // The index must come from the model given to the constructor: only its row number is used for
    // the lookup, and rowAt() throws when that is out of range.
    const ZPFolderRow &row = m_model->rowAt(index.row());
    const ZPFolderNode &node = *row.node;
    // The helpers change pen, brush, font and render hints; restoring them keeps one cell's
    // settings, such as the dot's antialiasing, out of the next.
    painter->save();
    painter->fillRect(option.rect, rowColorForStatus(node.status));
    if (option.state & QStyle::State_Selected) {
        QColor veil = ZPTheme::accent();
        veil.setAlpha(kSelectionAlpha);
        painter->fillRect(option.rect, veil);
    }
    switch (index.column()) {
    case ZPFolderRowModel::kDotColumn:
        paintDot(painter, option.rect, node.status);
        break;
    case ZPFolderRowModel::kLeftNameColumn:
    case ZPFolderRowModel::kRightNameColumn:
        paintName(painter, option.rect, node, row.depth, index.column() == ZPFolderRowModel::kLeftNameColumn);
        break;
    case ZPFolderRowModel::kLeftSizeColumn:
    case ZPFolderRowModel::kRightSizeColumn:
        paintSize(painter, option.rect, node, index.column() == ZPFolderRowModel::kLeftSizeColumn);
        break;
    // The gap and right pad columns end here with the background alone, which keeps the row's
    // colour unbroken from side to side.
    default:
        break;
    }
    painter->restore();
}

QSize ZPFolderRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
}

void ZPFolderRowDelegate::paintDot(QPainter *painter, const QRect &cell, ZPFolderStatus status) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(dotColorForStatus(status));
    const QPointF centre = QRectF(cell).center();
    painter->drawEllipse(centre, kDotDiameter / 2, kDotDiameter / 2);
}

void ZPFolderRowDelegate::paintName(QPainter *painter, const QRect &cell, const ZPFolderNode &node, int depth,
                                    bool left) const
{
    // A row at depth 2 starts 4 + 14 * 2 = 32 pixels in; the 4 taken off the right keeps a long
    // name clear of the next column.
    QRect textRect = cell.adjusted(indentForDepth(depth), 0, -4, 0);
    // The side that lacks the node gets no folder icon, even for a directory, but keeps the
    // indent, so it lines up with its counterpart.
    if (!ZPFolderRowModel::isPresent(node, left)) {
        painter->setFont(ZPTheme::regularFontOfSize(kNameFontSize));
        painter->setPen(ZPTheme::tertiaryText());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, ZPFolderRowModel::nameText(node, left));
        return;
    }
    if (node.isDirectory) {
        const QPixmap &glyph = folderGlyph();
        // Logical size, not pixmap pixels: on a high-density screen a pixmap can hold more pixels
        // than the area it covers, and width() would then push the name too far right.
        const QSizeF glyphSize = glyph.deviceIndependentSize();
        const QPointF origin(textRect.left(), textRect.top() + (textRect.height() - glyphSize.height()) / 2);
        painter->drawPixmap(origin, glyph);
        textRect.setLeft(textRect.left() + int(glyphSize.width()) + kGlyphGap);
    }
    const QFont font = ZPTheme::regularFontOfSize(kNameFontSize);
    painter->setFont(font);
    painter->setPen(ZPTheme::primaryText());
    // Measured with the font that draws it, against the width left after indent and icon. Cutting
    // the middle keeps the start of the name and its file extension readable.
    const QString elided = QFontMetrics(font).elidedText(node.name, Qt::ElideMiddle, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, elided);
}

void ZPFolderRowDelegate::paintSize(QPainter *painter, const QRect &cell, const ZPFolderNode &node, bool left) const
{
    const QString text = ZPFolderRowModel::sizeText(node, left);
    if (text.isEmpty())
        return;
    painter->setFont(ZPTheme::regularFontOfSize(kSizeFontSize));
    painter->setPen(ZPTheme::tertiaryText());
    painter->drawText(cell.adjusted(0, 0, -kSizeRightInset, 0), Qt::AlignRight | Qt::AlignVCenter, text);
}

const QPixmap &ZPFolderRowDelegate::folderGlyph() const
{
    // Made on first use and kept, because painting runs for each visible folder name. The icon
    // therefore keeps the theme colour it was first made with.
    if (m_folderGlyph.isNull())
        m_folderGlyph = ZPThemeFactory::symbolNamed(QStringLiteral("folder"), kGlyphSize, ZPTheme::secondaryText());
    return m_folderGlyph;
}
