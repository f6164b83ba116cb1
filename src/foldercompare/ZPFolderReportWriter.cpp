/*
 * Lays a compared tree's rows out as a PDF through one QPainter on a QPdfWriter. The writer keeps
 * a running height, m_y, that starts near the top of a page and falls as content is placed; the
 * drawing helpers read it and their callers lower it. Each row is measured first, then given room,
 * which may end the page and start another, and only then drawn. Output goes through a QSaveFile
 * that is committed after the painter has finished.
 */
#include "foldercompare/ZPFolderReportWriter.h"

#include "foldercompare/ZPFolderCompareEngine.h"
#include "core/ZPFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <cmath>

namespace {

// Page geometry in points (US Letter, portrait).
constexpr qreal kPageWidth = 612;
constexpr qreal kPageHeight = 792;
constexpr qreal kTopY = 756;
constexpr qreal kLeftX = 36;
constexpr qreal kContentWidth = 540;
// A row may reach down to this y but not below it, which leaves 20 points between the last row and
// the top of the footer at 32.
constexpr qreal kLowestRowY = 52;
constexpr qreal kFooterTopY = 32;
constexpr qreal kFooterHeight = 10;
// Measured text is at least one line box high and never taller than this.
constexpr qreal kMinimumTextHeight = 12;
// A row takes its text height plus 6 points, so at this cap it needs 406. A continuation page
// offers 736 down to 52, so one page break is enough to make room for any row.
constexpr qreal kMaximumTextHeight = 400;

struct Column {
    qreal x;
    qreal width;
    Qt::Alignment alignment;
};
// The columns span the content width: status ends at 108 and path at 424, each followed by a gap
// of 8, and the right column ends at 576, which is kLeftX + kContentWidth.
constexpr Column kStatusColumn{36, 72, Qt::AlignLeft};
constexpr Column kPathColumn{116, 308, Qt::AlignLeft};
constexpr Column kLeftColumn{432, 72, Qt::AlignRight};
constexpr Column kRightColumn{504, 72, Qt::AlignRight};

QFont reportFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);  // one pixel is one point at 72 dots per inch
    font.setWeight(weight);
    return font;
}

// Each font is built on first use and then kept, so no QFont is created before the application
// object exists.
const QFont &titleFont() { static const QFont font = reportFont(18, QFont::DemiBold); return font; }
const QFont &headingFont() { static const QFont font = reportFont(11, QFont::DemiBold); return font; }
const QFont &bodyFont() { static const QFont font = reportFont(9, QFont::Normal); return font; }
const QFont &smallFont() { static const QFont font = reportFont(8, QFont::Normal); return font; }

QColor grey(qreal level) { return QColor::fromRgbF(float(level), float(level), float(level)); }
const QColor kInk = grey(0.12);
const QColor kMuted = grey(0.38);
const QColor kHeaderRule = grey(0.82);
const QColor kRowRule = grey(0.92);

QColor statusColor(ZPFolderStatus status)
{
    switch (status) {
    case ZPFolderStatus::Different: return QColor::fromRgbF(0.62f, 0.40f, 0.08f);
    case ZPFolderStatus::LeftOnly: return QColor::fromRgbF(0.70f, 0.18f, 0.18f);
    case ZPFolderStatus::RightOnly: return QColor::fromRgbF(0.12f, 0.45f, 0.28f);
    case ZPFolderStatus::Identical: break;
    }
    return kMuted;
}

// Lays the text out in lines no wider than `width`, breaking between words
// and inside a word only when it alone is wider; returns the height.
qreal layOut(QTextLayout &layout, qreal width, Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    // A line has no height until its width is set, so the width comes first. The running height
    // then places the next line directly below, relative to the layout's own origin.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QString sizeText(const QString &path, bool isDirectory, quint64 size)
{
    // The path decides whether the side is absent, not the size: an empty file also has size 0,
    // yet it shows its size instead of the dash.
    if (path.isEmpty())
        return QStringLiteral("—");
    return isDirectory ? QStringLiteral("Folder") : ZPFormat::formatBytes(size);
}

} // namespace

// The result is held by reference and must outlive the writer; the two paths are copied.
ZPFolderReportWriter::ZPFolderReportWriter(const ZPFolderCompareResult &result, const QString &leftPath,
                                           const QString &rightPath)
    : m_result(result), m_leftPath(leftPath), m_rightPath(rightPath)
{
}

void ZPFolderReportWriter::drawPDFString(QPainter &painter, const QString &text, const QFont &font,
                                         const QColor &color, const QRectF &box, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    QTextLayout layout(text, font);
    layOut(layout, box.width(), alignment);
    painter.setPen(color);
    // Only the box's width and top-left corner are used. Its height does not clip the text, so
    // callers measure any text that may wrap.
    layout.draw(&painter, box.topLeft());
}

qreal ZPFolderReportWriter::pdfHeightForString(const QString &text, const QFont &font, qreal width)
{
    if (text.isEmpty())
        return kMinimumTextHeight;
    QTextLayout layout(text, font);
    const qreal height = std::min(layOut(layout, width, Qt::AlignLeft), kMaximumTextHeight);
    // Rounding up keeps the last line inside the height: 24.3 becomes 25, while 10.5 becomes 11
    // and is then raised to 12.
    return std::max(kMinimumTextHeight, std::ceil(height));
}

bool ZPFolderReportWriter::write(const QList<const ZPFolderNode *> &rows, const QString &filePath,
                                 ZPFolderError *error)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = ZPFolderError::zephyne(3, QStringLiteral("Could not create the PDF file."));
            error->reason = file.errorString();
        }
        return false;
    }
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // Without margins the painter's origin is the page corner, and at 72 dots per inch one unit is
    // one point, so the layout constants serve as painter coordinates unchanged.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Zephyne"));
    writer.setTitle(QStringLiteral("Zephyne Folder Compare"));
    QPainter painter(&writer);
    // The helpers draw through these pointers to local objects, so they are valid only during this
    // call and are cleared before it returns.
    m_writer = &writer;
    m_painter = &painter;

    startPage();
    makeRoom(18);
    drawRule(0.6, kHeaderRule);
    m_y -= 16;
    drawColumnHeadings();
    if (rows.isEmpty())
        drawAt(QStringLiteral("No files or folders were found in this comparison."), bodyFont(), kMuted, kLeftX,
               kContentWidth, 14);
    for (const ZPFolderNode *node : rows)
        drawRow(*node);
    endPage();
    // Ending the painter completes the PDF in the file, so it has to come before the commit.
    painter.end();
    m_painter = nullptr;
    m_writer = nullptr;
    // The commit puts the finished file in place of the target; if it fails, a file already there
    // is left as it was.
    if (!file.commit()) {
        if (error) {
            *error = ZPFolderError::zephyne(3, QStringLiteral("Could not create the PDF file."));
            error->reason = file.errorString();
        }
        return false;
    }
    return true;
}

void ZPFolderReportWriter::startPage()
{
    // The PDF writer already has its first page once painting begins, so a new one is requested
    // only for later pages.
    if (m_pageNumber > 0)
        m_writer->newPage();
    m_painter->fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    m_y = kTopY;
    ++m_pageNumber;
    if (m_pageNumber == 1) {
        drawFirstPageHeader();
        return;
    }
    drawAt(QStringLiteral("Zephyne Folder Compare (continued)"), headingFont(), kInk, kLeftX, kContentWidth, 14);
    m_y -= 20;
}

void ZPFolderReportWriter::drawFirstPageHeader()
{
    const QLocale locale;
    const QString exported = locale.toString(QDateTime::currentDateTime(),
                                             ZPFormat::mediumDateFormat() + QLatin1Char(' ')
                                                 + locale.timeFormat(QLocale::ShortFormat));
    const QString none = QStringLiteral("—");
    drawAt(QStringLiteral("Zephyne Folder Compare"), titleFont(), kInk, kLeftX, kContentWidth, 22);
    m_y -= 26;
    drawAt(QStringLiteral("Exported %1").arg(exported), smallFont(), kMuted, kLeftX, kContentWidth, 12);
    m_y -= 22;
    drawAt(QStringLiteral("Left:  %1").arg(m_leftPath.isEmpty() ? none : m_leftPath), bodyFont(), kInk, kLeftX,
           kContentWidth, 12);
    m_y -= 14;
    drawAt(QStringLiteral("Right: %1").arg(m_rightPath.isEmpty() ? none : m_rightPath), bodyFont(), kInk, kLeftX,
           kContentWidth, 12);
    m_y -= 22;
    // Large counts make the summary wider than the page; it wraps and the
    // header grows with it rather than losing its end.
    const QString summary = summaryLine();
    // A one-line summary takes the standard 14 points. If it wraps to a height of 26, the y drops
    // by 26 + 12 = 38, keeping the same gap below it.
    const qreal summaryHeight = std::max<qreal>(14, pdfHeightForString(summary, headingFont(), kContentWidth));
    drawAt(summary, headingFont(), kInk, kLeftX, kContentWidth, summaryHeight);
    m_y -= 26 + (summaryHeight - 14);
}

QString ZPFolderReportWriter::summaryLine() const
{
    const qint64 net = m_result.netSizeChange;
    const QString separator = QStringLiteral("   ·   ");
    return QStringLiteral("%1 items").arg(m_result.totalCount) + separator
           + QStringLiteral("%1 identical").arg(m_result.identicalCount) + separator
           + QStringLiteral("%1 different").arg(m_result.differentCount) + separator
           + QStringLiteral("%1 left only").arg(m_result.leftOnlyCount) + separator
           + QStringLiteral("%1 right only").arg(m_result.rightOnlyCount) + separator
           + QStringLiteral("Net size %1%2")
                 .arg(net >= 0 ? QStringLiteral("+") : QStringLiteral("-"),
                      ZPFormat::formatBytes(net >= 0 ? quint64(net) : quint64(0) - quint64(net)));
}

void ZPFolderReportWriter::endPage()
{
    // The footer's place is fixed, 760 to 770 from the top, and does not depend on m_y.
    const QRectF footer(kLeftX, kPageHeight - kFooterTopY, kContentWidth, kFooterHeight);
    drawPDFString(*m_painter, QStringLiteral("Page %1").arg(m_pageNumber), smallFont(), kMuted, footer,
                  Qt::AlignHCenter);
}

void ZPFolderReportWriter::makeRoom(qreal height)
{
    // A height that ends exactly on the limit still fits: from 70, a height of 18 reaches 52 and
    // stays, while from 69 it moves to a new page. Since m_y may change here, callers draw only
    // afterwards.
    if (m_y - height >= kLowestRowY)
        return;
    endPage();
    startPage();
}

void ZPFolderReportWriter::drawColumnHeadings()
{
    const std::pair<const char *, Column> headings[] = {
        {"Status", kStatusColumn}, {"Path", kPathColumn}, {"Left", kLeftColumn}, {"Right", kRightColumn}};
    for (const auto &[title, column] : headings)
        drawAt(QString::fromLatin1(title), headingFont(), kMuted, column.x, column.width, 12, column.alignment);
    m_y -= 16;
}

void ZPFolderReportWriter::drawRow(const ZPFolderNode &node)
{
    // The root's relative path is empty, so its row shows its name instead.
    QString pathText = node.relativePath().isEmpty() ? node.name : node.relativePath();
    if (node.isDirectory && !pathText.isEmpty())
        pathText += QLatin1Char('/');
    // A path measuring 12 gives a row height of 16, and the gap of 2 after the rule brings the row
    // to 18 points in all. The path is the only cell measured, so it alone sets the height.
    const qreal rowHeight = pdfHeightForString(pathText, bodyFont(), kPathColumn.width) + 4;
    makeRoom(rowHeight + 2);
    drawAt(ZPFolderCompareEngine::statusTitle(node.status), bodyFont(), statusColor(node.status), kStatusColumn.x,
           kStatusColumn.width, rowHeight);
    drawAt(pathText, bodyFont(), kInk, kPathColumn.x, kPathColumn.width, rowHeight);
    drawAt(sizeText(node.leftPath(), node.isDirectory, node.leftSize), smallFont(), kMuted, kLeftColumn.x,
           kLeftColumn.width, rowHeight, kLeftColumn.alignment);
    drawAt(sizeText(node.rightPath(), node.isDirectory, node.rightSize), smallFont(), kMuted, kRightColumn.x,
           kRightColumn.width, rowHeight, kRightColumn.alignment);
    m_y -= rowHeight;
    drawRule(0.4, kRowRule);
    m_y -= 2;
}

// A box at the running y with the given height: from y − height up to y in
// PDF terms, which is `kPageHeight − y` from the top for the painter.
void ZPFolderReportWriter::drawAt(const QString &text, const QFont &font, const QColor &color, qreal x, qreal width,
                                  qreal height, Qt::Alignment alignment)
{
    // m_y is left unchanged, which lets the cells of one row share the same top edge. At y 756 the
    // box starts 36 points below the top of the page.
    drawPDFString(*m_painter, text, font, color, QRectF(x, kPageHeight - m_y, width, height), alignment);
}

void ZPFolderReportWriter::drawRule(qreal width, const QColor &color)
{
    m_painter->setPen(QPen(color, width));
    const qreal top = kPageHeight - m_y;
    m_painter->drawLine(QPointF(kLeftX, top), QPointF(kLeftX + kContentWidth, top));
}
