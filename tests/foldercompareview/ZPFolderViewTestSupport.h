/*
 * Supplies the fixture and the dialog robot shared by the folder comparison view tests. The
 * fixture owns a temporary tree, the view under test and a list of revealed paths, and resets the
 * process-wide stores around each test. A test queues answers in ModalAnswers, starts an action,
 * and lets waitUntilIdle run the event loop, in which background results arrive and the robot's
 * timer fires.
 */
#pragma once

#include "foldercompare/view/ZPFolderCompareViewController.h"
#include "foldercompare/view/ZPFolderProgressView.h"
#include "foldercompare/view/ZPFolderRowModel.h"
#include "foldercompare/view/ZPFolderTableView.h"
#include "store/ZPAppSettings.h"
#include "store/ZPBookmarkStore.h"
#include "store/ZPHistoryStore.h"
#include "support/ZPTempTree.h"
#include "ui/ZPButton.h"
#include "ui/ZPCheckBox.h"
#include "ui/ZPDialogWindow.h"
#include "ui/ZPLabel.h"
#include "ui/ZPPathBarView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// What a dialog said.
struct DialogSeen {
    QString title;
    QString message;
};

// Answers modal windows as they appear, one answer per window, in order.
// Polls, because some dialogs open only when background work ends.
class ModalAnswers
{
public:
    ModalAnswers()
    {
        m_timer.setInterval(5);
        // The connection ends with the timer, which is a member, so it can't call into a destroyed
        // object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerShownWindow(); });
        m_timer.start();
    }

    // The next dialog: its action button when `accept`, else its cancel
    // (or only) button.
    void dialog(bool accept)
    {
        // An answer returns false when the window isn't of its kind. It then stays first in the
        // queue and is tried again at the next tick.
        m_answers.append([this, accept](QWidget *window) {
            auto *dialog = qobject_cast<ZPDialogWindow *>(window);
            if (!dialog)
                return false;
            // The texts are read before the click, because the click may close the dialog.
            seen.append({dialog->titleLabel()->text(), dialog->messageLabel()->text()});
            ZPButton *button = accept || !dialog->cancelButton() ? dialog->actionButton() : dialog->cancelButton();
            button->click();
            return true;
        });
    }

    // The next file chooser: choose `path` (a folder, or a file to save).
    void chooser(const QString &path)
    {
        m_answers.append([path](QWidget *window) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (!dialog)
                return false;
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->selectFile(QFileInfo(path).fileName());
            // Queued so that the chooser closes after this timer call has returned. Calling by
            // name is needed because QFileDialog makes accept protected.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
    }

    bool allAnswered() const { return m_answers.isEmpty(); }

    QList<DialogSeen> seen;

private:
    void answerShownWindow()
    {
        QWidget *window = QApplication::activeModalWidget();
        // A window can stay active for some ticks after its answer, above all a chooser with its
        // queued accept. Without the last test it would use up the answer meant for the next
        // window.
        if (!window || m_answers.isEmpty() || window == m_lastAnswered)
            return;
        if (m_answers.first()(window)) {
            m_lastAnswered = window;
            m_answers.removeFirst();
        }
    }

    QTimer m_timer;
    QList<std::function<bool(QWidget *)>> m_answers;
    // Becomes null when the window is destroyed, so a new window at the same address isn't taken
    // for the old one.
    QPointer<QWidget> m_lastAnswered;
};

class FolderCompareViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // History and bookmarks outlive a single test, and the tests count entries, so each starts
        // from none.
        ZPHistoryStore::shared()->clear();
        ZPBookmarkStore::shared()->stopAll();
        m_view.resize(1100, 760);
        m_view.revealHandler = [this](const QString &path) { m_revealed.append(path); };
    }

    void TearDown() override
    {
        // Background work must end while the view and the tree still exist; both are destroyed
        // right after this.
        ASSERT_TRUE(waitUntilIdle());
        ZPBackgroundRunner::pool()->waitForDone(10000);
        ZPHistoryStore::shared()->clear();
    }

    QString left() const { return m_tree.path(QStringLiteral("left")); }
    QString right() const { return m_tree.path(QStringLiteral("right")); }

    // left: a.txt (10 B), same.txt, docs/notes.txt, only/x.bin (4 B);
    // right: a.txt (12 B), same.txt, docs/notes.txt, r.txt (5 B).
    void writeSampleFolders()
    {
        // Different lengths make this pair differ even when only sizes are compared.
        m_tree.write(QStringLiteral("left/a.txt"), QByteArray(10, 'a'));
        m_tree.write(QStringLiteral("right/a.txt"), QByteArray(12, 'a'));
        for (const char *side : {"left", "right"}) {
            m_tree.write(QStringLiteral("%1/same.txt").arg(QLatin1String(side)), "same");
            m_tree.write(QStringLiteral("%1/docs/notes.txt").arg(QLatin1String(side)), "notes");
        }
        m_tree.write(QStringLiteral("left/only/x.bin"), "xxxx");
        m_tree.write(QStringLiteral("right/r.txt"), "rrrrr");
    }

    // Returns at once when the view is already idle, so call it after the action has started.
    // Gives false after 20 seconds.
    bool waitUntilIdle() { return QTest::qWaitFor([this] { return !m_view.isBusy(); }, 20000); }

    void compareSample()
    {
        writeSampleFolders();
        m_view.compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()));
        ASSERT_TRUE(waitUntilIdle());
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (const ZPFolderRow &row : m_view.rowModel()->rows())
            names.append(row.node->relativePath());
        return names;
    }

    QStringList filterTitles() const
    {
        QStringList titles;
        for (const ZPButton *button : m_view.filterButtons())
            titles.append(button->text());
        return titles;
    }

    // Declared before the view, so the folders are removed only after the view is gone.
    ZPTempTree m_tree;
    ZPFolderCompareViewController m_view;
    QStringList m_revealed;
};

