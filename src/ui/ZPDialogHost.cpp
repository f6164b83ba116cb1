/*
 * Stores the chosen button's tag before done() ends the modal loop, so it is ready when exec()
 * returns.
 */
#include "ui/ZPDialogHost.h"

#include "ui/ZPButton.h"

#include <QDialog>

ZPDialogHost::ZPDialogHost(QDialog *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
}

void ZPDialogHost::choose(ZPButton *button)
{
    m_resultCode = button->tag();
    m_dialog->done(int(m_resultCode));
}
