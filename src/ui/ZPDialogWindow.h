#pragma once

#include <QDialog>

class ZPButton;
class ZPDialogHost;
class ZPLabel;
class QLabel;

// The window of one ZPDialog call: an icon, a title, a message and one or
// two buttons. Return chooses the action button; Escape chooses the cancel
// button when there is one and does nothing otherwise.
class ZPDialogWindow : public QDialog
{
    Q_OBJECT

public:
    ZPDialogWindow(const QString &title, const QString &message, const QString &actionTitle,
                   const QString &cancelTitle, QWidget *parent = nullptr);

    ZPDialogHost *host() const { return m_host; }
    ZPButton *actionButton() const { return m_actionButton; }
    ZPButton *cancelButton() const { return m_cancelButton; }
    QString iconName() const { return m_iconName; }
    ZPLabel *titleLabel() const { return m_titleLabel; }
    ZPLabel *messageLabel() const { return m_messageLabel; }

    void reject() override;

private:
    ZPButton *makeButton(const QString &title, qint64 style, qint64 tag);
    void layOut();

    ZPDialogHost *m_host;
    QString m_iconName;
    QLabel *m_icon;
    ZPLabel *m_titleLabel;
    ZPLabel *m_messageLabel;
    ZPButton *m_actionButton;
    ZPButton *m_cancelButton = nullptr;
};
