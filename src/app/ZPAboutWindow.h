#pragma once

#include <QDialog>

class ZPButton;

// The About window: the application's tile, name, version, description and
// copyright, and an OK button that closes it. Kept after closing, so the next
// showAbout() shows the same window.
class ZPAboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ZPAboutWindow(QWidget *parent = nullptr);

    ZPButton *okButton() const { return m_okButton; }

private:
    ZPButton *m_okButton;
};
