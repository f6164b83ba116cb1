#pragma once

#include <QLabel>

// A borderless text label without background. On one line it shortens a text
// that does not fit by an ellipsis in the middle; with a line limit it wraps
// at a given width and shows at most that many lines.
class ZPLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZPLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }
    void setTextColor(const QColor &color);
    // Wraps at wrapWidth (0: the label's own width) and shows at most maxLines lines.
    void setWrapping(int maxLines, int wrapWidth = 0);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return isWrapping(); }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshShownText();
    int wrappedHeight(int width) const;
    bool isWrapping() const { return m_maxLines > 0; }

    QString m_fullText;
    int m_maxLines = 0;
    int m_wrapWidth = 0;
};
