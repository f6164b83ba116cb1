#pragma once

#include "filecompare/ZPPDFCompareItem.h"
#include "filecompare/ZPPdfPageLayout.h"
#include "filecompare/ZPPdfPreviewCache.h"

#include <QAbstractScrollArea>
#include <QList>

class ZPPDPagePairView;
class ZPPdfPreviewRenderer;

// The scrolling list of page pairs, custom painted: only the rows in view
// are drawn, and previews are drawn in the background at the size they are
// shown, for the rows in view and one screen above and below, into a cache
// bounded in bytes.
class ZPPdfPageListView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ZPPdfPageListView(QWidget *parent = nullptr);
    ~ZPPdfPageListView() override;

    void setDocuments(const QString &leftPath, const QString &rightPath);
    void appendItems(const QList<ZPPDFCompareItem> &items);
    void clear();

    const QList<ZPPDFCompareItem> &items() const { return m_items; }
    qsizetype rowCount() const { return m_items.size(); }
    qint64 selectedRow() const { return m_selectedRow; }
    // The row as it is drawn now, with the previews the cache holds.
    ZPPDPagePairView pairViewForRow(qsizetype row) const;
    const ZPPdfPageLayout &pageLayout() const { return m_layout; }
    ZPPdfPreviewCache &previewCache() { return m_cache; }
    ZPPdfPreviewRenderer *renderer() const { return m_renderer; }

    // Selects row and scrolls it into view with 28 pixels to spare above
    // and below; out of range does nothing.
    void revealRow(qint64 row);
    // The rows at least partly in view, as [first, end).
    std::pair<qsizetype, qsizetype> visibleRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void updateScrollRange();
    void requestPreviews();
    QSize previewPixels(qsizetype row, bool left) const;
    void previewReady(ZPPdfPreviewCache::Key key, const QImage &image);

    QList<ZPPDFCompareItem> m_items;
    ZPPdfPageLayout m_layout;
    ZPPdfPreviewCache m_cache;
    ZPPdfPreviewRenderer *m_renderer;
    qint64 m_selectedRow = -1;
};
