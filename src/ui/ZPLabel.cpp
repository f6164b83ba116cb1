/*
 * Keeps the full text in m_fullText and derives from it what QLabel shows: the whole text when
 * wrapping, or a copy elided in the middle on one line. A new text, new wrapping or a resize
 * derives it again. Size hints are measured from the full text, so a shortened label still asks
 * for the room it needs.
 */
#include "ui/ZPLabel.h"

#include <QFontMetrics>

ZPLabel::ZPLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Without this QLabel would guess the format and could render a text that looks like markup
    // instead of showing it as written.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ZPLabel::setFullText(const QString &text)
{
    m_fullText = text;
    refreshShownText();
    updateGeometry();
}

void ZPLabel::setTextColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

void ZPLabel::setWrapping(int maxLines, int wrapWidth)
{
    m_maxLines = maxLines;
    m_wrapWidth = wrapWidth;
    setWordWrap(isWrapping());
    refreshShownText();
    updateGeometry();
}

QSize ZPLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    if (!isWrapping())
        return {metrics.horizontalAdvance(m_fullText) + 2, metrics.height()};
    const int width = m_wrapWidth > 0 ? m_wrapWidth : qMax(this->width(), 1);
    const int naturalWidth = metrics.horizontalAdvance(m_fullText) + 2;
    // With a wrap width of 300, a text that needs 180 pixels gets a hint 180 wide, and one that
    // needs 700 gets 300.
    return {qMin(width, naturalWidth), wrappedHeight(width)};
}

int ZPLabel::heightForWidth(int width) const
{
    return wrappedHeight(m_wrapWidth > 0 ? qMin(width, m_wrapWidth) : width);
}

int ZPLabel::wrappedHeight(int width) const
{
    const QFontMetrics metrics(font());
    const QRect bounds = metrics.boundingRect(QRect(0, 0, qMax(width, 1), 100000), Qt::TextWordWrap, m_fullText);
    // Rounds the height up to whole lines, then caps it. With a line spacing of 17 a height of 49
    // gives (49 + 16) / 17 = 3 lines; if m_maxLines is 2, the result is 34 pixels.
    const int lines = qBound(1, (bounds.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing(), m_maxLines);
    return lines * metrics.lineSpacing();
}

QSize ZPLabel::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // A minimum width of 0 lets a layout squeeze a one-line label, and eliding then fits the text
    // to what is left.
    return {isWrapping() ? hint.width() : 0, hint.height()};
}

void ZPLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refreshShownText();
}

void ZPLabel::refreshShownText()
{
    if (isWrapping()) {
        setText(m_fullText);
        // A wrapped text is not elided; this height limit is what cuts off the lines beyond
        // m_maxLines.
        setMaximumHeight(m_maxLines * QFontMetrics(font()).lineSpacing());
        return;
    }
    setText(QFontMetrics(font()).elidedText(m_fullText, Qt::ElideMiddle, qMax(width(), 1)));
}
