#pragma once

#include <QWidget>

#include <functional>

class ZPButton;
class ZPLabel;

// What a section shows before it has anything to work on: one line of text
// and a button that opens a chooser.
class ZPEmptyStateView : public QWidget
{
    Q_OBJECT

public:
    ZPEmptyStateView(const QString &text, const QString &buttonTitle, std::function<void()> choose,
                     QWidget *parent = nullptr);

    ZPLabel *textLabel() const { return m_text; }
    ZPButton *button() const { return m_button; }

private:
    ZPLabel *m_text;
    ZPButton *m_button;
};
