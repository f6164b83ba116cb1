#pragma once

#include "textdiff/ZPDiffResult.h"
#include "textdiff/ZPHighlightedText.h"
#include "textdiff/ZPDiffRowGeometry.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QTimer>

#include <memory>

class QTextLayout;

// The two files of a text comparison side by side: a gutter with line
// numbers and a text column per side, every row level on both sides. One
// custom-painted widget over the row caches of ZPDiffRowGeometry: a paint
// lays out only the rows that meet the exposed area, found by binary search,
// so its cost does not grow with the number of rows. The text of either
// column can be selected and copied, not edited.
class ZPDiffCompareView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Width changes up to this much only move the columns; larger ones
    // re-wrap the text once the resize pauses for kRewrapDelayMs.
    static constexpr qreal kRewrapThreshold = 8;
    static constexpr int kRewrapDelayMs = 120;

    explicit ZPDiffCompareView(QWidget *parent = nullptr);

    // Shows a result; none clears the view.
    void displayResult(std::shared_ptr<const ZPDiffResult> result);
    const ZPDiffResult *result() const { return m_result.get(); }

    void layoutForWidth(qreal availableWidth);
    void rebuildForAppliedWidth();
    qreal appliedWidth() const { return m_appliedWidth; }
    const ZPDiffRowGeometry &geometry() const { return m_geometry; }
    bool isRewrapPending() const { return m_rewrapTimer.isActive(); }

    static QColor backgroundForItem(const ZPDiffRow &row, bool isLeft);
    // The theme's value of a named line colour.
    static QColor colorFor(ZPDiffColor color);
    // "~" for a modified row, "−" left of a removed one, "+" right of an
    // added one, else nothing.
    static QString gutterMarker(const ZPDiffRow &row, bool isLeft);
    // The row's band in one column, in content coordinates (y grows down
    // from the first row's top inset).
    QRectF rowRectAtIndex(qsizetype row, bool isLeft) const;

    qint64 selectedDiffRow() const;
    qint64 lastRevealedRow() const { return m_lastRevealedRow; }
    void revealDiffRow(qint64 row, bool preferLeft);
    bool findAndRevealQuery(const QString &query);

    // The selection of the focused column: which column, and the text.
    bool selectionIsLeft() const { return m_selectionLeft; }
    QString selectedText() const;
    void copySelection() const;

    // Paints the visible part of the view; paintEvent and the painting
    // benchmark share it.
    void paintVisible(QPainter &painter, const QRect &exposed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Position {
        qsizetype row = 0;
        qsizetype offset = 0;
        friend auto operator<=>(const Position &, const Position &) = default;
    };

    qreal columnTextWidth() const;
    qreal leftTextX() const { return ZPDiffRowGeometry::kGutterWidth; }
    qreal rightGutterX() const { return columnTextWidth() + ZPDiffRowGeometry::kGutterWidth; }
    qreal rightTextX() const { return columnTextWidth() + 2 * ZPDiffRowGeometry::kGutterWidth; }
    qreal scrollY() const;
    const QString &sideText(qsizetype row, bool isLeft) const;
    QString displayedSide(qsizetype row, bool isLeft) const;
    void rebuildGeometry();
    void updateScrollRange();
    void scrollToShow(qreal top, qreal bottom);
    void paintRow(QPainter &painter, qsizetype row, const QRect &exposed, qreal offsetY);
    void paintSide(QPainter &painter, qsizetype row, bool isLeft, qreal top);
    void paintGutter(QPainter &painter, qsizetype row, bool isLeft, qreal top);
    void prepareLayout(QTextLayout &layout, qsizetype row, bool isLeft) const;
    Position positionAt(const QPoint &viewportPoint, bool isLeft) const;
    void select(bool isLeft, Position anchor, Position cursor);

    std::shared_ptr<const ZPDiffResult> m_result;
    ZPDiffRowGeometry m_geometry;
    QFont m_font;
    qreal m_appliedWidth = 0;
    bool m_needsTextRebuild = true;
    qint64 m_lastRevealedRow = -1;
    QTimer m_rewrapTimer;
    bool m_firstPaintPending = false;

    bool m_hasSelection = false;
    bool m_selectionLeft = true;
    Position m_anchor;
    Position m_cursor;
};
