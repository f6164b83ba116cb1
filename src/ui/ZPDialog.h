#pragma once

#include <QString>

// The modal message and confirmation dialog of every section. Main thread
// only; each call blocks until the user answers.
class ZPDialog
{
public:
    ZPDialog() = delete;

    // 1000 when the action button was chosen, 1001 for the cancel button.
    static qint64 runTitle(const QString &title, const QString &message, const QString &actionTitle,
                           const QString &cancelTitle);
    static bool confirmTitle(const QString &title, const QString &message, const QString &actionTitle);
    static bool confirmTitle(const QString &title, const QString &message, const QString &actionTitle,
                             const QString &cancelTitle);
    static void informTitle(const QString &title, const QString &message);
};
