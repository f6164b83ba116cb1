#pragma once

#include <QWidget>

#include <functional>

// One row of the sidebar: a symbol and a title, with the accent bar and the
// selection background while selected. A click anywhere on it runs the click
// handler.
class ZPSidebarItemView : public QWidget
{
    Q_OBJECT

public:
    ZPSidebarItemView(const QString &title, const QString &symbolName, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString symbolName() const { return m_symbolName; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    std::function<void()> clickHandler;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QString m_symbolName;
    bool m_selected = false;
};
