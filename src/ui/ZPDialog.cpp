/*
 * Runs a dialog window built on the stack and returns the code its host recorded, which has to be
 * read before the window, and the host it owns, are destroyed.
 */
#include "ui/ZPDialog.h"

#include "ui/ZPDialogHost.h"
#include "ui/ZPDialogWindow.h"

qint64 ZPDialog::runTitle(const QString &title, const QString &message, const QString &actionTitle,
                          const QString &cancelTitle)
{
    ZPDialogWindow window(title, message, actionTitle, cancelTitle);
    window.exec();
    return window.host()->resultCode();
}

bool ZPDialog::confirmTitle(const QString &title, const QString &message, const QString &actionTitle)
{
    return confirmTitle(title, message, actionTitle, QStringLiteral("Cancel"));
}

bool ZPDialog::confirmTitle(const QString &title, const QString &message, const QString &actionTitle,
                            const QString &cancelTitle)
{
    // An empty cancel title would leave the window without a cancel button, so a confirmation
    // falls back to a default title.
    const QString cancel = cancelTitle.isEmpty() ? QStringLiteral("Cancel") : cancelTitle;
    return runTitle(title, message, actionTitle, cancel) == ZPDialogHost::kActionResult;
}

void ZPDialog::informTitle(const QString &title, const QString &message)
{
    // The empty cancel title is what makes this a dialog with a single button.
    runTitle(title, message, QStringLiteral("OK"), QString());
}
