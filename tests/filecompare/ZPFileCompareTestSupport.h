#pragma once

#include "filecompare/ZPFileCompareViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class ZPDialogWindow;

// Answers the dialogs that open while it lives, in order: true presses the
// action button, false the cancel button (or OK where there is no cancel).
// Records each dialog's title and message.
class ZPDialogScript : public QObject
{
public:
    explicit ZPDialogScript(QList<bool> answers);

    QStringList titles;
    QStringList messages;

private:
    void answerShownDialog();

    QList<bool> m_answers;
    QPointer<ZPDialogWindow> m_last;
    QTimer m_poll;
};

// Waits until the controller's background work is done; false on timeout.
bool waitForIdle(const ZPFileCompareViewController &controller);
