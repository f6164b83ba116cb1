/*
 * Lays a comparison out as a paged PDF and puts it at the destination only once the document is
 * complete. exportResult opens the file, the writer and the painter, has ReportPages start the
 * first page with its heading lines, and then hands the rows to drawTable. The two share the
 * position y, which counts points up from the bottom edge and shrinks as the page fills; drawing
 * flips it into the painter's downward coordinates. A page has to be started before anything is
 * drawn on it, and its footer is written before the next one opens. Row heights are measured
 * first, with the same wrapping as the drawing, because they decide the page breaks.
 */
#include "textdiff/ZPDiffEngine.h"

#include "core/ZPFormat.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// US Letter in points; the writer runs at 72 dots per inch so that one unit
// of the painter is one point.
constexpr qreal kPageWidth = 612;
constexpr qreal kPageHeight = 792;
constexpr qreal kLeft = 36;
constexpr qreal kContentWidth = 540;
constexpr qreal kTopY = 756;
// Rows stop at 52 points, which leaves the footer, drawn between 22 and 32 points from the bottom,
// free of table text.
constexpr qreal kBottomLimit = 52;
constexpr qreal kMinCellHeight = 11;
constexpr qreal kMaxCellHeight = 72;
constexpr int kDotsPerInch = 72;
// A cell shows at most 72 points of wrapped text, some 300 characters of the
// code font; measuring more of a long line would only cost time.
constexpr qsizetype kMaxCellCharacters = 2000;

QColor grey(qreal level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

QColor kindColor(qint64 kind)
{
    switch (kind) {
    case ZPDiffRow::Added: return QColor::fromRgbF(0.12f, 0.45f, 0.28f);
    case ZPDiffRow::Removed: return QColor::fromRgbF(0.70f, 0.18f, 0.18f);
    case ZPDiffRow::Modified: return QColor::fromRgbF(0.62f, 0.40f, 0.08f);
    default: return grey(0.38);
    }
}

// Text is measured on a device of the writer's resolution, so measuring and
// drawing agree.
const QImage &measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // Qt stores image resolution in dots per metre: 72 / 0.0254 is about 2834.6, rounded to
        // 2835.
        const int dotsPerMeter = int(std::lround(kDotsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Wraps at word boundaries, and inside a word only where it is wider than
// the cell.
QTextOption wrappingOption(Qt::Alignment alignment)
{
    QTextOption option(alignment | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The fonts Debian ships with the program's dependencies; the style hint
// picks a near match where they are missing.
QFont reportFont(const QString &family, QFont::StyleHint hint, int pixelSize, QFont::Weight weight)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);  // one pixel is one point at 72 dots per inch
    font.setWeight(weight);
    return font;
}

// Held by value in ReportPages, so the fonts are built once per report and not once per cell.
struct Fonts {
    QFont title = reportFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif, 18, QFont::DemiBold);
    QFont heading = reportFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif, 11, QFont::DemiBold);
    QFont small = reportFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif, 8, QFont::Normal);
    QFont code = reportFont(QStringLiteral("DejaVu Sans Mono"), QFont::Monospace, 8, QFont::Normal);
};

// One report being written: the painter, the page count and the running
// position y, in the page's upward coordinates.
class ReportPages
{
public:
    ReportPages(QPdfWriter &writer, QPainter &painter)
        : m_writer(writer)
        , m_painter(painter)
    {
    }

    // The top edge of the next item. Callers lower it themselves after drawing with draw or rule,
    // which leave it unchanged; block lowers it on its own.
    qreal y = kTopY;

    void start(bool first, const ZPDiffResult *result, const QString &leftPath, const QString &rightPath)
    {
        // The writer already has its first page open when painting begins, so a new page is
        // requested only from the second call on. Asking for one earlier would leave a blank sheet
        // in front.
        if (m_pages > 0)
            m_writer.newPage();
        ++m_pages;
        m_painter.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
        y = kTopY;
        // A continuation page gets just the short heading and returns before the result or the
        // paths are read, which is why makeRoom can pass empty paths.
        if (!first) {
            block(QStringLiteral("Zephyne File Compare (continued)"), m_fonts.heading, grey(0.12), 14, 20);
            return;
        }
        block(QStringLiteral("Zephyne File Compare"), m_fonts.title, grey(0.12), 22, 26);
        const QLocale locale;
        const QString when = locale.toString(QDateTime::currentDateTime(),
                                             ZPFormat::mediumDateFormat() + QLatin1Char(' ')
                                                 + locale.timeFormat(QLocale::ShortFormat));
        block(QStringLiteral("Exported %1").arg(when), m_fonts.small, grey(0.38), 12, 22);
        const QString none = QStringLiteral("\u2014");
        block(QStringLiteral("Left:  %1").arg(leftPath.isEmpty() ? none : leftPath), m_fonts.small, grey(0.12), 12, 14);
        block(QStringLiteral("Right: %1").arg(rightPath.isEmpty() ? none : rightPath), m_fonts.small, grey(0.12), 12,
              22);
        block(summary(*result), m_fonts.heading, grey(0.12), 14, 26);
    }

    void end()
    {
        draw(QStringLiteral("Page %1").arg(m_pages), m_fonts.small, grey(0.38), QRectF(kLeft, 22, kContentWidth, 10),
             Qt::AlignHCenter);
    }

    // Breaks the page when an item of this height would reach below the bottom limit. With y at
    // 100, a height of 48 still fits because it ends exactly at 52, while 50 closes the page and
    // starts another. Afterwards y may have jumped back to the top, so positions computed before
    // the call are stale.
    void makeRoom(qreal height, const ZPDiffResult *result)
    {
        if (y - height >= kBottomLimit)
            return;
        end();
        start(false, result, QString(), QString());
    }

    void rule(qreal level, qreal width)
    {
        m_painter.setPen(QPen(grey(level), width));
        m_painter.drawLine(QPointF(kLeft, kPageHeight - y), QPointF(kLeft + kContentWidth, kPageHeight - y));
    }

    // Draws a rectangle from y - height to y given in upward coordinates.
    void draw(const QString &text, const QFont &font, const QColor &color, const QRectF &upwardRect,
              Qt::Alignment alignment)
    {
        // The painter's y runs downward from the top edge, so the rectangle's upper edge becomes
        // its new origin. An upward y of 700 with height 12 gives 792 - 700 - 12 = 80, covering 80
        // to 92 from the top.
        const QRectF rect(upwardRect.x(), kPageHeight - upwardRect.y() - upwardRect.height(), upwardRect.width(),
                          upwardRect.height());
        ZPDiffEngine::drawPDFString(m_painter, text, font, color, rect, alignment);
    }

    // The height bounds the clipped text, and the advance is how far y moves. The difference is
    // the space below: the title is 22 high and advances 26, leaving 4 points.
    void block(const QString &text, const QFont &font, const QColor &color, qreal height, qreal advance)
    {
        draw(text, font, color, QRectF(kLeft, y - height, kContentWidth, height), Qt::AlignLeft);
        y -= advance;
    }

    const Fonts &fonts() const { return m_fonts; }

private:
    static QString summary(const ZPDiffResult &result)
    {
        if (result.binary)
            return QStringLiteral("Binary files — line-by-line text is not available.");
        return QStringLiteral("%1 same   ·   %2 added   ·   %3 removed   ·   %4 modified%5")
            .arg(result.sameCount)
            .arg(result.addedCount)
            .arg(result.removedCount)
            .arg(result.modifiedCount)
            .arg(result.identical ? QStringLiteral("   ·   Identical") : QString());
    }

    // Writer and painter are borrowed and must outlive this object. The writer serves only to open
    // new pages.
    QPdfWriter &m_writer;
    QPainter &m_painter;
    Fonts m_fonts;
    // The number of pages started so far, and therefore also the number printed in the current
    // page's footer.
    qint64 m_pages = 0;
};

struct Column {
    qreal x;
    qreal width;
    Qt::Alignment alignment;
};

// The columns span the content width with gaps of 4 or 6 points. Status ends at 94 and the left
// number starts at 100; the right text ends at 373 + 203 = 576, which is kLeft plus kContentWidth.
// Changing one width means moving the columns after it.
const Column kStatus{36, 58, Qt::AlignLeft};
const Column kLeftNumber{100, 28, Qt::AlignRight};
const Column kLeftText{132, 203, Qt::AlignLeft};
const Column kRightNumber{341, 28, Qt::AlignRight};
const Column kRightText{373, 203, Qt::AlignLeft};

// Number 0 means that the row has no line on this side. It becomes an empty string, for which
// nothing is drawn.
QString numberText(qint64 number)
{
    return number >= 1 ? QString::number(number) : QString();
}

void drawTable(ReportPages &pages, const ZPDiffResult &result)
{
    const Fonts &fonts = pages.fonts();
    pages.rule(0.82, 0.6);
    pages.y -= 16;
    const QStringList headings{QStringLiteral("Status"), QStringLiteral("#"), QStringLiteral("Left"),
                               QStringLiteral("#"), QStringLiteral("Right")};
    const Column columns[] = {kStatus, kLeftNumber, kLeftText, kRightNumber, kRightText};
    for (int i = 0; i < 5; ++i)
        pages.draw(headings.at(i), fonts.heading, grey(0.38),
                   QRectF(columns[i].x, pages.y - 12, columns[i].width, 12), columns[i].alignment);
    pages.y -= 16;
    for (const ZPDiffRow &row : result.rows) {
        // Cutting comes first, so the replacements never run over a huge line. Tabs may still grow
        // the cut text, at most to four times the limit.
        const QString left = ZPDiffEngine::singleLine(row.leftText.left(kMaxCellCharacters));
        const QString right = ZPDiffEngine::singleLine(row.rightText.left(kMaxCellCharacters));
        // Both sides share the height of the taller one, plus 4 points of padding, so the rule
        // below runs under both. Two empty sides give 11 + 4 = 15.
        const qreal height = std::max(ZPDiffEngine::pdfHeightForString(left, fonts.code, kLeftText.width),
                                      ZPDiffEngine::pdfHeightForString(right, fonts.code, kRightText.width))
                             + 4;
        // Has to come before the cells, which read y as they are drawn. The extra 2 points are the
        // space after the rule. A row needs at most 72 + 4 + 2 = 78 points, far less than the 684
        // available on a continuation page, so one break is always enough.
        pages.makeRoom(height + 2, &result);
        const auto cell = [&](const Column &column, const QString &text, const QFont &font, const QColor &color) {
            pages.draw(text, font, color, QRectF(column.x, pages.y - height, column.width, height), column.alignment);
        };
        cell(kStatus, ZPDiffEngine::kindTitle(row.kind), fonts.small, kindColor(row.kind));
        cell(kLeftNumber, numberText(row.leftNumber), fonts.small, grey(0.38));
        cell(kLeftText, left, fonts.code, grey(0.12));
        cell(kRightNumber, numberText(row.rightNumber), fonts.small, grey(0.38));
        cell(kRightText, right, fonts.code, grey(0.12));
        pages.y -= height;
        pages.rule(0.92, 0.4);
        pages.y -= 2;
    }
}

} // namespace

QString ZPDiffEngine::singleLine(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString line = text;
    line.replace(QLatin1Char('\t'), QStringLiteral("    "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

qreal ZPDiffEngine::pdfHeightForString(const QString &text, const QFont &font, qreal width)
{
    if (text.isEmpty())
        return kMinCellHeight;
    QTextLayout layout(text, font, &measuringDevice());
    layout.setTextOption(wrappingOption(Qt::AlignLeft));
    layout.beginLayout();
    qreal height = 0;
    // Stops as soon as the limit is reached, since further lines could not change the clamped
    // result.
    for (QTextLine line = layout.createLine(); line.isValid() && height < kMaxCellHeight; line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    // Rounding up keeps a fraction of a point from being clipped off the last line: 18.2 becomes
    // 19. Below 11 or above 72 the bounds take over.
    return std::clamp(std::ceil(height), kMinCellHeight, kMaxCellHeight);
}

void ZPDiffEngine::drawPDFString(QPainter &painter, const QString &text, const QFont &font, const QColor &color,
                                 const QRectF &rect, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    painter.save();
    // Text taller than the capped cell height would run into the rows below, so it is clipped to
    // its rectangle. The surrounding save and restore keep this clip, font and pen from affecting
    // later drawing.
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, text, wrappingOption(alignment));
    painter.restore();
}

bool ZPDiffEngine::exportResult(const ZPDiffResult *result, const QString &leftPath, const QString &rightPath,
                                const QUrl &destination, QString *error)
{
    // Always returns false, so that each failure is a single return statement. The caller may pass
    // a null error when it does not want the message.
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // A URL that is not a local file has an empty local path and is refused here, before any file
    // is created.
    if (!result || destination.isEmpty() || destination.toLocalFile().isEmpty())
        return fail(QStringLiteral("There is no file compare result to export."));
    // QSaveFile writes to a temporary file and replaces the destination on commit. Every return
    // before that discards the temporary file and leaves an existing report as it was.
    QSaveFile file(destination.toLocalFile());
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Could not create the PDF file."));
    {
        // The inner scope destroys the painter and the writer before the commit, so neither still
        // refers to the file at that point.
        QPdfWriter writer(&file);
        writer.setResolution(kDotsPerInch);
        // Zero margins put the painter's origin at the corner of the sheet, as the page constants
        // require.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        writer.setCreator(QStringLiteral("Zephyne"));
        writer.setTitle(QStringLiteral("Zephyne File Compare"));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("Could not create the PDF file."));
        ReportPages pages(writer, painter);
        pages.start(true, result, leftPath, rightPath);
        // A binary comparison gets no table and no note here, because its summary line already
        // says that there is no text to show.
        if (!result->binary && !result->rows.isEmpty()) {
            drawTable(pages, *result);
        } else if (!result->binary) {
            pages.draw(QStringLiteral("No line differences were recorded for this comparison."), pages.fonts().small,
                       grey(0.38), QRectF(kLeft, pages.y - 14, kContentWidth, 14), Qt::AlignLeft);
        }
        pages.end();
        // Ending the painter writes the closing part of the PDF, so it has to happen before the
        // commit.
        painter.end();
    }
    if (!file.commit())
        return fail(QStringLiteral("Could not create the PDF file."));
    return true;
}
