/*
 * Draws a diff result as two text columns with gutters, straight from the rows and without a
 * widget per row. displayResult stores the rows and layoutForWidth measures them; after that,
 * positions come from m_geometry and texts from m_result, so both must describe the same rows.
 * prepareLayout lays out one cell on demand for drawing and for hit testing alike, which keeps
 * clicks and drawn characters in agreement. The selection is an anchor and a cursor within one
 * column, counted in displayed characters.
 */
#include "filecompare/ZPDiffCompareView.h"

#include "textdiff/ZPDiffEngine.h"
#include "ui/ZPTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// The moment the first rows of a result reach the screen, for the launch
// benchmark: QT_LOGGING_RULES="zephyne.timing.info=true".
Q_LOGGING_CATEGORY(lcTiming, "zephyne.timing", QtWarningMsg)

namespace {

// Revealing a row leaves this much of its neighbours in view; a search hit
// a little less.
constexpr qreal kRevealMargin = 36;
// Used on both sides of the row holding the hit, as kRevealMargin is for a revealed row.
constexpr qreal kFoundMargin = 24;
// Gutter numbers end this far from the gutter's right edge.
constexpr qreal kNumberRightMargin = 8;

} // namespace

ZPDiffCompareView::ZPDiffCompareView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_font(ZPTheme::monoFontOfSize(11))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // paintVisible fills the exposed area itself before it draws anything.
    viewport()->setAutoFillBackground(false);
    m_rewrapTimer.setSingleShot(true);
    m_rewrapTimer.setInterval(kRewrapDelayMs);
    connect(&m_rewrapTimer, &QTimer::timeout, this, &ZPDiffCompareView::rebuildForAppliedWidth);
}

void ZPDiffCompareView::displayResult(std::shared_ptr<const ZPDiffResult> result)
{
    m_result = std::move(result);
    // New rows need measuring even at an unchanged width; the flag makes layoutForWidth do it at
    // once instead of through the timer.
    m_needsTextRebuild = true;
    // Row numbers of the previous result mean nothing in the new one, so the revealed row and the
    // selection are dropped together.
    m_lastRevealedRow = -1;
    m_hasSelection = false;
    m_rewrapTimer.stop();
    m_firstPaintPending = m_result && !m_result->rows.isEmpty();
    verticalScrollBar()->setValue(0);
    // Keeps the width already laid out; an applied width below 50 counts as none, and the
    // viewport's width is used.
    layoutForWidth(m_appliedWidth >= 50 ? m_appliedWidth : viewport()->width());
}

qreal ZPDiffCompareView::columnTextWidth() const
{
    return ZPDiffRowGeometry::columnTextWidth(ZPDiffRowGeometry::laidOutWidth(m_appliedWidth));
}

void ZPDiffCompareView::layoutForWidth(qreal availableWidth)
{
    const qreal width = ZPDiffRowGeometry::laidOutWidth(availableWidth);
    // Too narrow a width keeps the last layout. A requested rebuild is not lost: the flag stays
    // set until a layout at a usable width succeeds.
    if (ZPDiffRowGeometry::columnTextWidth(width) < ZPDiffRowGeometry::kMinimumTextWidth)
        return;
    const qreal previous = m_appliedWidth;
    // Assigned before the rebuild, because rebuildGeometry takes its column width from this
    // member.
    m_appliedWidth = width;
    if (m_needsTextRebuild) {
        rebuildGeometry();
        m_needsTextRebuild = false;
        m_rewrapTimer.stop();
    } else if (std::abs(width - previous) > kRewrapThreshold) {
        // Starting a running timer restarts it, so a series of size changes rewraps once, after
        // the last of them. Until then the rows keep their old line breaks and heights.
        m_rewrapTimer.start();
    }
    // Has to follow the rebuild, since the range depends on the content height.
    updateScrollRange();
    viewport()->update();
}

void ZPDiffCompareView::rebuildForAppliedWidth()
{
    // The width is the one already applied, so without the flag layoutForWidth would see no change
    // and leave the old line breaks.
    m_needsTextRebuild = true;
    layoutForWidth(m_appliedWidth);
}

void ZPDiffCompareView::rebuildGeometry()
{
    const qreal measuring = ZPDiffRowGeometry::measuringWidth(columnTextWidth());
    if (m_result)
        m_geometry.rebuild(m_result->rows, m_font, measuring);
    else
        m_geometry.rebuild({}, m_font, measuring);
}

void ZPDiffCompareView::updateScrollRange()
{
    const int viewportHeight = viewport()->height();
    // Empty content counts as 40 high. Rounding up keeps the last fraction reachable: content of
    // 1000.2 in a viewport of 600 gives a range of 0 to 401.
    const qreal content = m_geometry.contentHeight() > 0 ? m_geometry.contentHeight() : 40;
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content)) - viewportHeight));
    verticalScrollBar()->setPageStep(std::max(1, viewportHeight));
    verticalScrollBar()->setSingleStep(int(m_geometry.appliedLineHeight()));
}

qreal ZPDiffCompareView::scrollY() const
{
    return verticalScrollBar()->value();
}

// A row found on one side only is tinted on that side; the cell opposite keeps the plain
// background.
QColor ZPDiffCompareView::backgroundForItem(const ZPDiffRow &row, bool isLeft)
{
    switch (row.kind) {
    case ZPDiffRow::Same: return ZPTheme::diffSame();
    case ZPDiffRow::Added: return isLeft ? ZPTheme::contentBackground() : ZPTheme::diffAdded();
    case ZPDiffRow::Removed: return isLeft ? ZPTheme::diffRemoved() : ZPTheme::contentBackground();
    case ZPDiffRow::Modified: return ZPTheme::diffModified();
    default: return ZPTheme::contentBackground();
    }
}

QColor ZPDiffCompareView::colorFor(ZPDiffColor color)
{
    switch (color) {
    case ZPDiffColor::DiffSame: return ZPTheme::diffSame();
    case ZPDiffColor::DiffAdded: return ZPTheme::diffAdded();
    case ZPDiffColor::DiffRemoved: return ZPTheme::diffRemoved();
    case ZPDiffColor::DiffModified: return ZPTheme::diffModified();
    case ZPDiffColor::DiffTokenSame: return ZPTheme::diffTokenSame();
    case ZPDiffColor::DiffTokenChangedLeft: return ZPTheme::diffTokenChangedLeft();
    case ZPDiffColor::DiffTokenChangedRight: return ZPTheme::diffTokenChangedRight();
    }
    return ZPTheme::diffSame();
}

QString ZPDiffCompareView::gutterMarker(const ZPDiffRow &row, bool isLeft)
{
    // A modified row is marked on both sides, an added or removed one only on the side that holds
    // its text.
    if (row.kind == ZPDiffRow::Modified)
        return QStringLiteral("~");
    if (row.kind == ZPDiffRow::Removed && isLeft)
        return QStringLiteral("\u2212");
    if (row.kind == ZPDiffRow::Added && !isLeft)
        return QStringLiteral("+");
    return QString();
}

// The rectangle is in content coordinates, so painting has to subtract the scroll offset. It
// covers gutter and text of one side, and is empty for a row the geometry does not know.
QRectF ZPDiffCompareView::rowRectAtIndex(qsizetype row, bool isLeft) const
{
    if (row < 0 || row >= m_geometry.rowCount())
        return QRectF();
    const qreal top = m_geometry.rowOrigin(row);
    const qreal height = m_geometry.rowHeight(row);
    if (isLeft)
        return QRectF(0, top, leftTextX() + columnTextWidth(), height);
    // The viewport can be narrower than the width last laid out, which would make this negative.
    const qreal width = std::max<qreal>(0, viewport()->width() - rightGutterX());
    return QRectF(rightGutterX(), top, width, height);
}

const QString &ZPDiffCompareView::sideText(qsizetype row, bool isLeft) const
{
    const ZPDiffRow &item = m_result->rows.at(row);
    return isLeft ? item.leftText : item.rightText;
}

// Offsets in a Position count characters of this text, not of the stored one, so lengths and
// search hits must be taken from here.
QString ZPDiffCompareView::displayedSide(qsizetype row, bool isLeft) const
{
    return ZPDiffRowGeometry::displayText(sideText(row, isLeft));
}

void ZPDiffCompareView::prepareLayout(QTextLayout &layout, qsizetype row, bool isLeft) const
{
    const ZPDiffRow &item = m_result->rows.at(row);
    const QString &own = isLeft ? item.leftText : item.rightText;
    const QString &other = isLeft ? item.rightText : item.leftText;
    const QString shown = ZPDiffRowGeometry::displayText(own);
    layout.setText(shown);
    layout.setFont(m_font);
    QList<QTextLayout::FormatRange> formats;
    if (!own.isEmpty()) {
        // Receives the displayed text for its own side, so that the ranges it returns fit the text
        // set on the layout.
        const ZPHighlightedText styled = ZPDiffEngine::highlightedText(shown, other, isLeft, item.kind);
        for (const ZPHighlightRange &range : styled.backgrounds) {
            QTextLayout::FormatRange format;
            format.start = int(range.start);
            format.length = int(range.length);
            format.format.setBackground(colorFor(range.background));
            formats.append(format);
        }
    }
    if (m_hasSelection && m_selectionLeft == isLeft) {
        // Dragging backwards puts the cursor before the anchor, so the two are ordered first.
        const Position start = std::min(m_anchor, m_cursor);
        const Position end = std::max(m_anchor, m_cursor);
        if (row >= start.row && row <= end.row) {
            // A selection from row 2, offset 5, to row 4, offset 3, covers row 2 from 5 to its
            // end, all of row 3 and the first 3 characters of row 4.
            const qsizetype from = row == start.row ? start.offset : 0;
            const qsizetype to = row == end.row ? end.offset : shown.size();
            // A plain click has anchor and cursor at the same place and so adds no fill.
            if (to > from) {
                QTextLayout::FormatRange selection;
                selection.start = int(from);
                selection.length = int(to - from);
                QColor fill = ZPTheme::accent();
                fill.setAlphaF(0.28);
                selection.format.setBackground(fill);
                formats.append(selection);
            }
        }
    }
    layout.setFormats(formats);
    // Uses the width the geometry was measured with, not the present column width. While a rewrap
    // is pending they can differ, and other line breaks would not fit the stored row heights.
    ZPDiffRowGeometry::layoutLines(layout, m_geometry.appliedMeasuringWidth(), m_geometry.appliedLineHeight());
}

void ZPDiffCompareView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    paintVisible(painter, event->rect());
    // Cleared by the first paint, so each result with rows is logged at most once.
    if (m_firstPaintPending) {
        m_firstPaintPending = false;
        qCInfo(lcTiming) << "first rows painted at" << QDateTime::currentMSecsSinceEpoch() << "ms";
    }
}

void ZPDiffCompareView::paintVisible(QPainter &painter, const QRect &exposed)
{
    painter.fillRect(exposed, ZPTheme::contentBackground());
    const qreal offsetY = scrollY();
    // A layout skipped for lack of width can leave the geometry with the rows of an earlier
    // result. When the counts differ no row is drawn, since a row index would not mean the same in
    // both.
    if (m_result && !m_result->rows.isEmpty() && m_geometry.rowCount() == m_result->rows.size()) {
        const qreal top = exposed.top() + offsetY;
        // QRect::bottom() is the last pixel inside, so 1 is added for the edge: a rectangle from 0
        // with height 100 ends at 99 and its edge is 100.
        const qreal bottom = exposed.bottom() + 1 + offsetY;
        for (qsizetype row = m_geometry.firstRowIntersectingY(top); row < m_geometry.rowCount(); ++row) {
            // Rows lie in ascending order, so the first one at or below the edge ends the loop.
            if (m_geometry.rowOrigin(row) >= bottom)
                break;
            if (m_geometry.rowOrigin(row) + m_geometry.rowHeight(row) <= top)
                continue;
            paintRow(painter, row, exposed, offsetY);
        }
    }
    // Drawn after the rows, because the right band begins at the same x and would cover the line.
    painter.fillRect(QRectF(rightGutterX(), exposed.top(), 1, exposed.height()), ZPTheme::separator());
}

void ZPDiffCompareView::paintRow(QPainter &painter, qsizetype row, const QRect &exposed, qreal offsetY)
{
    const ZPDiffRow &item = m_result->rows.at(row);
    for (const bool isLeft : {true, false}) {
        // Moves the band from content to viewport coordinates: a row at 500 with the view scrolled
        // to 480 is painted at 20.
        const QRectF band = rowRectAtIndex(row, isLeft).translated(0, -offsetY);
        if (!band.intersects(exposed))
            continue;
        painter.fillRect(band, backgroundForItem(item, isLeft));
        paintGutter(painter, row, isLeft, band.top());
        painter.save();
        const qreal textX = isLeft ? leftTextX() : rightTextX();
        // Until a pending rewrap has run, lines may be wider than the column; the clip keeps them
        // out of the neighbouring one. Restoring the painter lifts it before the next gutter is
        // drawn.
        painter.setClipRect(QRectF(textX, band.top(), columnTextWidth(), band.height()));
        paintSide(painter, row, isLeft, band.top());
        painter.restore();
    }
}

void ZPDiffCompareView::paintSide(QPainter &painter, qsizetype row, bool isLeft, qreal top)
{
    QTextLayout layout;
    prepareLayout(layout, row, isLeft);
    const qreal x = (isLeft ? leftTextX() : rightTextX()) + ZPDiffRowGeometry::textIndent();
    painter.setPen(ZPTheme::primaryText());
    layout.draw(&painter, QPointF(x, top));
}

void ZPDiffCompareView::paintGutter(QPainter &painter, qsizetype row, bool isLeft, qreal top)
{
    const ZPDiffRow &item = m_result->rows.at(row);
    const qint64 number = isLeft ? item.leftNumber : item.rightNumber;
    // A side without a line in this row has no positive number, and its gutter stays blank.
    if (number <= 0)
        return;
    const QString marker = gutterMarker(item, isLeft);
    const QString label = marker.isEmpty() ? QString::number(number) : marker + QLatin1Char(' ') + QString::number(number);
    const qreal gutterX = isLeft ? 0 : rightGutterX();
    // One line high, so the number of a wrapped row stands beside its first line. The box starts 4
    // inside the gutter and ends 8 before its right edge.
    const QRectF box(gutterX + 4, top, ZPDiffRowGeometry::kGutterWidth - 4 - kNumberRightMargin,
                     m_geometry.appliedLineHeight());
    painter.setFont(m_font);
    painter.setPen(ZPTheme::tertiaryText());
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label);
}

void ZPDiffCompareView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutForWidth(viewport()->width());
    // layoutForWidth returns early when the width is too small, but the height may have changed,
    // so the range is updated here as well.
    updateScrollRange();
}

void ZPDiffCompareView::scrollToShow(qreal top, qreal bottom)
{
    // Scrolls no further than needed. In a viewport of 600 at position 0, a band from 544 to 652
    // scrolls to 52, which puts its end at the lower edge. A band taller than the viewport is
    // aligned to its top: 700 to 1500 scrolls to 700, not 900.
    const qreal viewTop = scrollY();
    const qreal viewBottom = viewTop + viewport()->height();
    if (top < viewTop)
        verticalScrollBar()->setValue(int(std::floor(top)));
    else if (bottom > viewBottom)
        verticalScrollBar()->setValue(int(std::ceil(std::min(top, bottom - viewport()->height()))));
}

qint64 ZPDiffCompareView::selectedDiffRow() const
{
    // The selection counts only while the view has focus; otherwise the last revealed or found row
    // is used, -1 if there is none.
    if (hasFocus() && m_hasSelection && m_result)
        return std::min(m_anchor, m_cursor).row;
    return m_lastRevealedRow;
}

void ZPDiffCompareView::revealDiffRow(qint64 row, bool preferLeft)
{
    if (!m_result || row < 0 || row >= m_result->rows.size())
        return;
    bool isLeft = preferLeft;
    // An added row has its text on the right, so asking for the left reveals the right. When both
    // sides are empty the preferred one stays.
    if (sideText(row, isLeft).isEmpty() && !sideText(row, !isLeft).isEmpty())
        isLeft = !isLeft;
    m_lastRevealedRow = row;
    if (const QRectF band = rowRectAtIndex(row, isLeft); !band.isEmpty())
        scrollToShow(band.top() - kRevealMargin, band.bottom() + kRevealMargin);
    // Focus also matters for selectedDiffRow, which looks at the selection made next only while
    // the view has it.
    setFocus(Qt::OtherFocusReason);
    select(isLeft, Position{row, 0}, Position{row, displayedSide(row, isLeft).size()});
}

bool ZPDiffCompareView::findAndRevealQuery(const QString &query)
{
    if (query.isEmpty() || !m_result)
        return false;
    // The whole left column is searched before the right one, so a hit in left row 50 wins over
    // one in right row 2. Each call starts at the first row, so repeating a query finds the same
    // place again.
    for (const bool isLeft : {true, false}) {
        for (qsizetype row = 0; row < m_result->rows.size(); ++row) {
            const qsizetype found = displayedSide(row, isLeft).indexOf(query, 0, Qt::CaseInsensitive);
            if (found < 0)
                continue;
            m_lastRevealedRow = row;
            if (const QRectF band = rowRectAtIndex(row, isLeft); !band.isEmpty())
                scrollToShow(band.top() - kFoundMargin, band.bottom() + kFoundMargin);
            setFocus(Qt::OtherFocusReason);
            select(isLeft, Position{row, found}, Position{row, found + query.size()});
            return true;
        }
    }
    return false;
}

void ZPDiffCompareView::select(bool isLeft, Position anchor, Position cursor)
{
    // Nothing is clamped here: callers pass rows of the current result and offsets within the
    // displayed text.
    m_hasSelection = true;
    m_selectionLeft = isLeft;
    m_anchor = anchor;
    m_cursor = cursor;
    viewport()->update();
}

QString ZPDiffCompareView::selectedText() const
{
    if (!m_hasSelection || !m_result)
        return QString();
    const Position start = std::min(m_anchor, m_cursor);
    const Position end = std::max(m_anchor, m_cursor);
    QStringList pieces;
    for (qsizetype row = start.row; row <= end.row && row < m_result->rows.size(); ++row) {
        const QString &own = sideText(row, m_selectionLeft);
        // A row without text on this side adds no piece, so the gaps opposite added or removed
        // rows do not become blank lines in the copy.
        if (own.isEmpty())
            continue;
        const QString shown = ZPDiffRowGeometry::displayText(own);
        const qsizetype from = row == start.row ? start.offset : 0;
        const qsizetype to = row == end.row ? end.offset : shown.size();
        // A length of -1 would make mid return everything up to the end, so the length is kept at
        // zero or above.
        pieces.append(shown.mid(from, std::max<qsizetype>(0, to - from)));
    }
    return pieces.join(QLatin1Char('\n'));
}

void ZPDiffCompareView::copySelection() const
{
    const QString text = selectedText();
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// Needs at least one row, since the last row is looked up without a test; the mouse handlers check
// the row count before calling.
ZPDiffCompareView::Position ZPDiffCompareView::positionAt(const QPoint &viewportPoint, bool isLeft) const
{
    // Points above or below the content are moved to its edge, so a drag outside still gives a
    // valid position.
    const qreal y = std::clamp<qreal>(viewportPoint.y() + scrollY(), 0, m_geometry.contentHeight());
    qsizetype row = m_geometry.firstRowIntersectingY(y);
    if (y >= m_geometry.rowOrigin(m_geometry.rowCount() - 1) + m_geometry.rowHeight(m_geometry.rowCount() - 1))
        row = m_geometry.rowCount() - 1;
    QTextLayout layout;
    prepareLayout(layout, row, isLeft);
    const qreal localY = y - m_geometry.rowOrigin(row);
    const qreal localX = viewportPoint.x() - (isLeft ? leftTextX() : rightTextX()) - ZPDiffRowGeometry::textIndent();
    const int lineIndex = std::clamp(int(localY / m_geometry.appliedLineHeight()), 0, layout.lineCount() - 1);
    const QTextLine line = layout.lineAt(lineIndex);
    return Position{row, line.isValid() ? line.xToCursor(localX) : 0};
}

void ZPDiffCompareView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_result || m_geometry.rowCount() == 0)
        return QAbstractScrollArea::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Everything left of the right gutter belongs to the left column, its gutter included.
    const bool isLeft = event->position().x() < rightGutterX();
    const Position position = positionAt(event->position().toPoint(), isLeft);
    // Shift keeps the old anchor only within the same column, because a selection cannot span
    // both; in the other column a new one begins.
    if (event->modifiers() & Qt::ShiftModifier && m_hasSelection && m_selectionLeft == isLeft)
        select(isLeft, m_anchor, position);
    else
        select(isLeft, position, position);
}

void ZPDiffCompareView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_hasSelection || !m_result || m_geometry.rowCount() == 0)
        return QAbstractScrollArea::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    // Beyond an edge the view scrolls by the overshoot: at y 620 in a viewport of 600 it moves 20
    // down. This comes before positionAt, which reads the scroll value.
    if (point.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + point.y());
    else if (point.y() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + point.y() - viewport()->height());
    // The column stays the one where the drag began, even when the pointer crosses into the other.
    select(m_selectionLeft, m_anchor, positionAt(point, m_selectionLeft));
}

void ZPDiffCompareView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_result || m_geometry.rowCount() == 0)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const bool isLeft = event->position().x() < rightGutterX();
    const qsizetype row = positionAt(event->position().toPoint(), isLeft).row;
    // A double click takes the row's whole text on that side, not a word; only the row of the
    // position is used.
    select(isLeft, Position{row, 0}, Position{row, displayedSide(row, isLeft).size()});
}

void ZPDiffCompareView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
    } else if (event->matches(QKeySequence::SelectAll) && m_result && !m_result->rows.isEmpty()) {
        const qsizetype last = m_result->rows.size() - 1;
        // Works on the column that last held a selection, as there is no selection across both.
        select(m_selectionLeft, Position{0, 0}, Position{last, displayedSide(last, m_selectionLeft).size()});
    } else if (event->key() == Qt::Key_Home || event->matches(QKeySequence::MoveToStartOfDocument)) {
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->key() == Qt::Key_End || event->matches(QKeySequence::MoveToEndOfDocument)) {
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (event->key() == Qt::Key_Space) {
        // Space moves one page down and Shift with Space one page up, by the page step set in
        // updateScrollRange.
        bar->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                  : QAbstractSlider::SliderPageStepAdd);
    } else {
        // Keys not handled above, the arrow keys among them, keep the behaviour of the base class.
        QAbstractScrollArea::keyPressEvent(event);
    }
}
