/*
 * Scrolls and paints the page pairs and keeps their previews coming. m_items and m_layout grow
 * together, one entry per row; the layout gives positions, and the renderer's results enter
 * m_cache through previewReady. Appended rows, scrolling and a changed width each lead to
 * requestPreviews, which asks for rows in and near view. Painting builds a short-lived
 * ZPPDPagePairView for each row it draws. Layout coordinates start kPadding below the top of the
 * scrolled content, so code that mixes them with scroll values has to convert.
 */
#include "filecompare/ZPPdfPageListView.h"

#include "filecompare/ZPPDPagePairView.h"
#include "filecompare/ZPPdfPreviewRenderer.h"
#include "ui/ZPTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPadding = 12;
constexpr int kRevealMargin = 28;
constexpr int kScrollStep = 40;
constexpr qreal kCornerRadius = 10;

} // namespace

ZPPdfPageListView::ZPPdfPageListView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_renderer(new ZPPdfPreviewRenderer(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kScrollStep);
    connect(m_renderer, &ZPPdfPreviewRenderer::previewReady, this, &ZPPdfPageListView::previewReady);
}

ZPPdfPageListView::~ZPPdfPageListView() = default;

void ZPPdfPageListView::setDocuments(const QString &leftPath, const QString &rightPath)
{
    clear();
    m_renderer->setDocuments(leftPath, rightPath);
}

void ZPPdfPageListView::appendItems(const QList<ZPPDFCompareItem> &items)
{
    if (items.isEmpty())
        return;
    m_items.append(items);
    m_layout.appendRows(items);
    updateScrollRange();
    requestPreviews();
    viewport()->update();
}

void ZPPdfPageListView::clear()
{
    m_renderer->clear();
    m_items.clear();
    m_layout.clear();
    m_cache.clear();
    m_selectedRow = -1;
    // The emptied layout gives the range 0 to 0, which scrolls back to the top. That can reach
    // requestPreviews through scrollContentsBy, where the already empty m_items ends it at once.
    updateScrollRange();
    viewport()->update();
}

ZPPDPagePairView ZPPdfPageListView::pairViewForRow(qsizetype row) const
{
    const ZPPDFCompareItem &item = m_items.at(row);
    const ZPPdfPreviewCache::Key left{true, row};
    const ZPPdfPreviewCache::Key right{false, row};
    ZPPDPagePairView view;
    view.pageIndex = row;
    // The cached preview may still have the size of an earlier width; it is used until its
    // replacement arrives.
    view.setLeftImage(m_cache.preview(left), item.leftPageNumber, m_cache.hasFailed(left));
    view.setRightImage(m_cache.preview(right), item.rightPageNumber, m_cache.hasFailed(right));
    view.applyKind(item.kind, row == m_selectedRow);
    view.updateImageHeights(m_layout.rowWidth(), item.leftPageSize, item.rightPageSize);
    return view;
}

void ZPPdfPageListView::revealRow(qint64 row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_selectedRow = row;
    const QRect rect = m_layout.rowRect(row).translated(0, kPadding);
    QScrollBar *bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    // A row that starts above the view, or is too tall for it with its margins, is aligned by its
    // top; one that ends below is scrolled just far enough. In a view 700 high at value 0, a row
    // at 601 that is 573 high has its bottom at 1173, so the bar goes to 1173 + 28 - 700 = 501.
    if (rect.top() - kRevealMargin < bar->value() || rect.height() + 2 * kRevealMargin > viewHeight)
        bar->setValue(rect.top() - kRevealMargin);
    else if (rect.bottom() + kRevealMargin > bar->value() + viewHeight)
        bar->setValue(rect.bottom() + kRevealMargin - viewHeight);
    // If the bar did not move, nothing else would repaint the changed selection.
    viewport()->update();
}

std::pair<qsizetype, qsizetype> ZPPdfPageListView::visibleRows() const
{
    const int top = verticalScrollBar()->value() - kPadding;
    return m_layout.rowsBetween(top, top + viewport()->height());
}

void ZPPdfPageListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath background;
    background.addRoundedRect(QRectF(viewport()->rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(background, ZPTheme::contentBackground());
    // Adding offset turns a layout y into a viewport y, and subtracting it goes back.
    // QRect::bottom() is the last line inside the rectangle, so the + 1 below gives the exclusive
    // end that rowsBetween takes.
    const int offset = kPadding - verticalScrollBar()->value();
    const auto [first, end] = m_layout.rowsBetween(event->rect().top() - offset, event->rect().bottom() + 1 - offset);
    for (qsizetype row = first; row < end; ++row)
        pairViewForRow(row).paint(painter, m_layout.rowRect(row).translated(kPadding, offset));
}

void ZPPdfPageListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ZPPdfPageListView::scrollContentsBy(int, int)
{
    requestPreviews();
    viewport()->update();
}

void ZPPdfPageListView::relayout()
{
    const int rowWidth = std::max(0, viewport()->width() - 2 * kPadding);
    if (rowWidth == m_layout.rowWidth())
        return;
    // Image heights depend on the width, so all rows are laid out again from the kept items.
    m_layout.setRows(m_items, rowWidth);
    updateScrollRange();
    requestPreviews();
    viewport()->update();
}

void ZPPdfPageListView::updateScrollRange()
{
    const int content = m_layout.rowCount() == 0 ? 0 : m_layout.totalHeight() + 2 * kPadding;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

// The rows in view first, then one screen below, then one screen above.
void ZPPdfPageListView::requestPreviews()
{
    if (m_items.isEmpty() || m_layout.rowWidth() <= 0)
        return;
    const auto [first, end] = visibleRows();
    const int height = viewport()->height();
    const int top = verticalScrollBar()->value() - kPadding;
    const auto below = m_layout.rowsBetween(top + height, top + 2 * height);
    const auto above = m_layout.rowsBetween(top - height, top);
    m_cache.setFocusRow(first);
    QList<ZPPdfPreviewRenderer::Request> wanted;
    const auto want = [&](qsizetype from, qsizetype to, bool upwards) {
        for (qsizetype step = 0; step < to - from; ++step) {
            const qsizetype row = upwards ? to - 1 - step : from + step;
            for (bool left : {true, false}) {
                const ZPPdfPreviewCache::Key key{left, row};
                const QSize pixels = previewPixels(row, left);
                // A cached preview counts only at exactly the wanted size, so a changed width
                // leads to a new request. A side recorded as failed is not asked for again.
                if (pixels.isEmpty() || m_cache.hasFailed(key) || m_cache.preview(key).size() == pixels)
                    continue;
                wanted.append({key, pixels});
            }
        }
    };
    want(first, end, false);
    // A row across an edge of the view lies in two bands, so the bounds are cut to ask for it
    // once: with [3, 5) in view and [4, 7) below, only 5 and 6 are added. The upper band runs
    // upwards to put the nearest rows first.
    want(std::max(end, below.first), below.second, false);
    want(above.first, std::min(first, above.second), true);
    m_renderer->request(wanted);
}

// The image area's size in device pixels, the page's proportions kept.
QSize ZPPdfPageListView::previewPixels(qsizetype row, bool left) const
{
    const ZPPDFCompareItem &item = m_items.at(row);
    const QSizeF page = left ? item.leftPageSize : item.rightPageSize;
    if ((left ? item.leftPageNumber : item.rightPageNumber) <= 0 || page.width() <= 0 || page.height() <= 0)
        return QSize();
    const QRect card = ZPPdfPageLayout::cardRect(m_layout.rowRect(row), left);
    const int height = left ? m_layout.leftImageHeight(row) : m_layout.rightImageHeight(row);
    const QRect area = ZPPdfPageLayout::imageRect(card, height);
    // At a device pixel ratio of 2, an area of 374 x 530 gives 748 x 1060, into which a 595 x 842
    // page fits as 748 x 1059. The lower bound of 1 keeps an empty size reserved for sides with
    // nothing to draw.
    const QSizeF fitted = page.scaled(QSizeF(area.size()) * devicePixelRatioF(), Qt::KeepAspectRatio);
    return QSize(std::max(1, int(std::lround(fitted.width()))), std::max(1, int(std::lround(fitted.height()))));
}

void ZPPdfPageListView::previewReady(ZPPdfPreviewCache::Key key, const QImage &image)
{
    // The list may have been emptied since this preview was requested, leaving no row for the key.
    if (key.row >= rowCount())
        return;
    // A null image counts as a failure and is recorded, so that pairViewForRow can report it and
    // requestPreviews passes over the side.
    if (image.isNull())
        m_cache.insertFailure(key);
    else
        m_cache.insert(key, image);
    viewport()->update();
}
