/*
 * Checks the modal message dialogs and the window they show: symbols, button titles, keys, result
 * codes and layout. A modal call does not return until it is answered, so a test queues its answer
 * first and then opens the dialog. The last two tests build the window without running it and read
 * its labels and geometry directly.
 */
#include "ui/ZPButton.h"
#include "ui/ZPDialog.h"
#include "ui/ZPDialogHost.h"
#include "ui/ZPDialogWindow.h"
#include "ui/ZPLabel.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs `answer` on the dialog once it is shown modally.
void whenDialogShows(std::function<void(ZPDialogWindow *)> answer)
{
    // A zero timer fires when an event loop next turns, which here is the loop of the modal
    // dialog. The answer must therefore be queued before the call that opens the dialog.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto *window = qobject_cast<ZPDialogWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        answer(window);
    });
}

TEST(Dialog, inform_shows_the_information_symbol_and_one_ok_button_and_ignores_escape)
{
    bool escapeIgnored = false;
    whenDialogShows([&escapeIgnored](ZPDialogWindow *window) {
        EXPECT_EQ(window->iconName(), QStringLiteral("info.circle.fill"));
        EXPECT_EQ(window->cancelButton(), nullptr);
        EXPECT_EQ(window->actionButton()->text(), QStringLiteral("OK"));
        QTest::keyClick(window, Qt::Key_Escape);
        // Read between the two keys: Escape must have left the dialog open, and Return then closes
        // it so that informTitle() can return.
        escapeIgnored = window->isVisible();
        QTest::keyClick(window, Qt::Key_Return);
    });
    ZPDialog::informTitle(QStringLiteral("Done"), QStringLiteral("All copied."));
    EXPECT_TRUE(escapeIgnored);
}

TEST(Dialog, confirm_with_empty_cancel_title_offers_cancel_and_escape_answers_no)
{
    whenDialogShows([](ZPDialogWindow *window) {
        ASSERT_NE(window->cancelButton(), nullptr);
        EXPECT_EQ(window->cancelButton()->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(window->iconName(), QStringLiteral("exclamationmark.triangle.fill"));
        QTest::keyClick(window, Qt::Key_Escape);
    });
    // An empty cancel title still gives a cancel button, unlike informTitle(), which shows none.
    EXPECT_FALSE(ZPDialog::confirmTitle(QStringLiteral("Remove?"), QStringLiteral("3 files"),
                                        QStringLiteral("Remove"), QString()));
}

TEST(Dialog, return_chooses_the_action_button)
{
    whenDialogShows([](ZPDialogWindow *window) { QTest::keyClick(window, Qt::Key_Return); });
    EXPECT_TRUE(ZPDialog::confirmTitle(QStringLiteral("Remove?"), QString(), QStringLiteral("Remove")));
}

TEST(Dialog, result_codes_are_1000_for_action_and_1001_for_cancel)
{
    whenDialogShows([](ZPDialogWindow *window) { window->actionButton()->click(); });
    EXPECT_EQ(ZPDialog::runTitle(QStringLiteral("t"), QString(), QStringLiteral("Go"), QStringLiteral("Stop")), 1000);
    // The timer behind the first answer fires once, so the second dialog needs an answer of its
    // own.
    whenDialogShows([](ZPDialogWindow *window) { window->cancelButton()->click(); });
    EXPECT_EQ(ZPDialog::runTitle(QStringLiteral("t"), QString(), QStringLiteral("Go"), QStringLiteral("Stop")), 1001);
}

TEST(DialogWindow, empty_titles_read_zephyne_and_ok)
{
    ZPDialogWindow window{QString(), QString(), QString(), QString()};
    EXPECT_EQ(window.titleLabel()->fullText(), QStringLiteral("Zephyne"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zephyne"));
    EXPECT_EQ(window.actionButton()->text(), QStringLiteral("OK"));
    // With no button pressed the code is already the cancel one, so an unanswered window reads as
    // cancelled.
    EXPECT_EQ(window.host()->resultCode(), ZPDialogHost::kCancelResult);
}

TEST(DialogWindow, buttons_sit_below_a_long_message_and_the_window_is_460_wide)
{
    // 200 times 5 characters makes 1000, far more than one line of a 460 wide window can hold.
    const QString message = QStringLiteral("word ").repeated(200);
    ZPDialogWindow window(QStringLiteral("t"), message, QStringLiteral("Go"), QStringLiteral("Stop"));
    EXPECT_EQ(window.width(), 460);
    EXPECT_GE(window.height(), 150);
    const QRect messageBox = window.messageLabel()->geometry();
    EXPECT_GE(window.actionButton()->geometry().top(), messageBox.bottom() + 18);
    // QRect::right() is the last pixel inside, one less than left plus width. A 20 pixel margin in
    // a 460 wide window therefore puts it at 439.
    EXPECT_EQ(window.actionButton()->geometry().right(), 460 - 20 - 1);
    EXPECT_EQ(window.cancelButton()->geometry().right() + 1 + 8, window.actionButton()->geometry().left());
    // The same rule downwards with a margin of 16: in a window 150 high, bottom() would be 133.
    EXPECT_EQ(window.actionButton()->geometry().bottom(), window.height() - 16 - 1);
}

} // namespace
