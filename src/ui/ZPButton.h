#pragma once

#include <QPushButton>

#include <functional>

// The one push button of the interface, drawn flat in one of six styles
// (0 standard, 1 primary, 2 destructive, 3 plain, 4 quiet, 5 muted accent)
// with a hover look for styles 0, 1 and 2.
class QPainter;

class ZPButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr qint64 kStandardStyle = 0;
    static constexpr qint64 kPrimaryStyle = 1;
    static constexpr qint64 kDestructiveStyle = 2;
    static constexpr qint64 kPlainStyle = 3;
    static constexpr qint64 kQuietStyle = 4;
    static constexpr qint64 kMutedAccentStyle = 5;

    struct Look
    {
        QColor fill;
        QColor title;
        QColor border;
    };

    explicit ZPButton(const QString &title, qint64 style = kStandardStyle, QWidget *parent = nullptr);
    static ZPButton *buttonWithTitle(const QString &title, qint64 style, std::function<void()> action,
                                     QWidget *parent = nullptr);

    qint64 zpStyle() const { return m_style; }
    void setZpStyle(qint64 style);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // The fill, title and border colours the button shows right now.
    Look currentLook() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintFocusRing(QPainter &painter) const;
    bool showsHoverLook() const;

    qint64 m_style = kStandardStyle;
    qreal m_cornerRadius = 8;
    bool m_hovering = false;
    qint64 m_tag = 0;
};
