#pragma once

#include "ui/ZPBoxView.h"

#include <functional>

class ZPLabel;

// A rounded bar that shows a path, or "Choose a path…" while it has none;
// a click anywhere on it runs chooseHandler.
class ZPPathBarView : public ZPBoxView
{
    Q_OBJECT

public:
    explicit ZPPathBarView(QWidget *parent = nullptr);

    void setPathText(const QString &path);
    QString path() const { return m_path; }
    ZPLabel *field() const { return m_field; }

    std::function<void()> chooseHandler;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_path;
    ZPLabel *m_field;
};
