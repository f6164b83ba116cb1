#pragma once

#include <QObject>

class QDialog;
class ZPButton;

// Collects the answer of one dialog: the tag of the button that was chosen,
// 1001 (cancel) until one is.
class ZPDialogHost : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kActionResult = 1000;
    static constexpr qint64 kCancelResult = 1001;

    explicit ZPDialogHost(QDialog *dialog);

    qint64 resultCode() const { return m_resultCode; }
    // Stores the button's tag as the result and ends the dialog's modal run.
    void choose(ZPButton *button);

private:
    QDialog *m_dialog;
    qint64 m_resultCode = kCancelResult;
};
