#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A footer item of the File Compare section: a coloured dot, two spaces and
// a text, in the secondary text colour, shortened in the middle when it does
// not fit. While jumping is enabled it shows the pointing hand and a press
// runs the jump action with the label.
class ZPFooterJumpLabel : public QWidget
{
    Q_OBJECT

public:
    ZPFooterJumpLabel(qint64 tag, QWidget *parent = nullptr);

    qint64 tag() const { return m_tag; }
    // No dot colour means the secondary text colour.
    void setItem(const QColor &dotColor, const QString &text);
    QString text() const { return m_text; }
    QColor dotColor() const { return m_dotColor; }
    // The whole item as shown: "●  " and the text.
    QString shownText() const;

    bool jumpEnabled() const { return m_jumpEnabled; }
    void setJumpEnabled(bool enabled);
    std::function<void(ZPFooterJumpLabel *)> jumpAction;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    qint64 m_tag;
    QColor m_dotColor;
    QString m_text;
    bool m_jumpEnabled = false;
};
