/*
 * Answers modal dialogs from a 5 ms timer, which keeps firing while a dialog runs its own event
 * loop, and offers a bounded wait for the controller.
 */
#include "ZPFileCompareTestSupport.h"

#include "ui/ZPButton.h"
#include "ui/ZPDialogWindow.h"
#include "ui/ZPLabel.h"

#include <QApplication>
#include <QTest>

ZPDialogScript::ZPDialogScript(QList<bool> answers)
    : m_answers(std::move(answers))
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &ZPDialogScript::answerShownDialog);
    m_poll.start();
}

void ZPDialogScript::answerShownDialog()
{
    auto *window = qobject_cast<ZPDialogWindow *>(QApplication::activeModalWidget());
    // Polling meets the same dialog repeatedly; m_last makes it count once.
    if (!window || window == m_last)
        return;
    m_last = window;
    titles.append(window->titleLabel()->fullText());
    messages.append(window->messageLabel()->fullText());
    // Dialogs beyond the given answers are declined.
    const bool accept = m_answers.value(titles.size() - 1, false);
    ZPButton *button = accept || !window->cancelButton() ? window->actionButton() : window->cancelButton();
    // Clicks after this slot has returned, and not at all if the button is gone by then.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

bool waitForIdle(const ZPFileCompareViewController &controller)
{
    return QTest::qWaitFor([&controller] { return !controller.isComparing(); }, 10000);
}
