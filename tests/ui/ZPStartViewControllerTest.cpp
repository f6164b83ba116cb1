/*
 * Checks the start page: what its three cards accept, where dropped or chosen locations are sent,
 * and that they are remembered in the bookmark store before they are passed on. Tests drop on a
 * card, drop on the page beside the cards, or open a chooser, then watch the page's signals. A
 * chooser blocks until it is closed, so its answer is queued beforehand. The bookmark store is
 * shared, so the fixture clears it around each test.
 */
#include "store/ZPBookmarkStore.h"
#include "support/ZPTempTree.h"
#include "ui/ZPDropZoneView.h"
#include "ui/ZPStartViewController.h"

#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class StartViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store outlives a single test, and tests below expect its count to start from zero.
        ZPBookmarkStore::shared()->stopAll();
        m_tree.write(QStringLiteral("a.txt"), "a");
        m_tree.makeFolder(QStringLiteral("one"));
        m_tree.makeFolder(QStringLiteral("two"));
        m_tree.makeFolder(QStringLiteral("three"));
    }
    void TearDown() override { ZPBookmarkStore::shared()->stopAll(); }

    QUrl location(const QString &name) const { return QUrl::fromLocalFile(m_tree.path(name)); }

    // Answers the next chooser the view opens.
    static void whenChooserShows(std::function<void(QFileDialog *)> answer)
    {
        // The zero timer fires inside the chooser's own event loop, so this must be called before
        // the chooser is opened. It finds the dialog as the active modal widget, which requires a
        // Qt dialog and not a native one.
        QTimer::singleShot(0, [answer = std::move(answer)] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
    }

    ZPTempTree m_tree;
    // Declared after the tree, so it is destroyed before the temporary files are.
    ZPStartViewController m_start;
};

TEST_F(StartViewTest, cards_accept_files_folders_and_folders_with_the_start_tag)
{
    EXPECT_TRUE(m_start.filesDropZone()->filesOnly);
    EXPECT_TRUE(m_start.foldersDropZone()->foldersOnly);
    EXPECT_TRUE(m_start.duplicatesDropZone()->foldersOnly);
    for (ZPDropZoneView *zone : {m_start.filesDropZone(), m_start.foldersDropZone(), m_start.duplicatesDropZone()}) {
        EXPECT_TRUE(zone->allowsMultiple);
        EXPECT_EQ(zone->identifierTag, 101);
    }
    EXPECT_EQ(m_start.duplicatesDropZone()->placeholder(), QStringLiteral("Drop one or more folders"));
}

TEST_F(StartViewTest, folders_dropped_on_the_folders_card_are_remembered_then_passed_on)
{
    QList<QUrl> passed;
    qsizetype rememberedWhenPassed = 0;
    QObject::connect(&m_start, &ZPStartViewController::didChooseFolders, [&](const QList<QUrl> &locations) {
        passed = locations;
        // Read while the signal is being sent. The count is 3 only if all the folders were stored
        // before the signal, which a check after the drop could not show.
        rememberedWhenPassed = ZPBookmarkStore::shared()->count();
    });
    const QList<QUrl> dropped = {location(QStringLiteral("one")), location(QStringLiteral("two")),
                                 location(QStringLiteral("three"))};
    EXPECT_TRUE(m_start.foldersDropZone()->performDragOperation(dropped));
    EXPECT_EQ(passed, dropped);
    EXPECT_EQ(rememberedWhenPassed, 3);
}

TEST_F(StartViewTest, folders_dropped_on_the_duplicates_card_go_to_the_duplicate_scan)
{
    QSignalSpy scans(&m_start, &ZPStartViewController::didChooseDuplicateFolders);
    // Watches the other route as well, since both cards take folders and a drop must not start
    // both actions.
    QSignalSpy compares(&m_start, &ZPStartViewController::didChooseFolders);
    EXPECT_TRUE(m_start.duplicatesDropZone()->performDragOperation({location(QStringLiteral("one"))}));
    EXPECT_EQ(scans.size(), 1);
    EXPECT_EQ(compares.size(), 0);
}

TEST_F(StartViewTest, a_drop_beside_the_cards_compares_files_or_folders_by_what_they_are)
{
    m_tree.write(QStringLiteral("b.txt"), "b");
    QSignalSpy files(&m_start, &ZPStartViewController::didChooseFiles);
    QSignalSpy folders(&m_start, &ZPStartViewController::didChooseFolders);
    // Two files go to the file comparison and two folders to the folder comparison. The mixed pair
    // and the missing path are refused, so each spy ends at exactly one signal.
    EXPECT_TRUE(m_start.performPageDrop({location(QStringLiteral("a.txt")), location(QStringLiteral("b.txt"))}));
    EXPECT_TRUE(m_start.performPageDrop({location(QStringLiteral("one")), location(QStringLiteral("two"))}));
    EXPECT_FALSE(m_start.performPageDrop({location(QStringLiteral("one")), location(QStringLiteral("a.txt"))}));
    EXPECT_FALSE(m_start.performPageDrop({location(QStringLiteral("missing.txt"))}));
    EXPECT_EQ(files.size(), 1);
    EXPECT_EQ(folders.size(), 1);
    // A drop beside the cards is remembered too, just like one on a card.
    EXPECT_FALSE(ZPBookmarkStore::shared()->locationForPath(m_tree.path(QStringLiteral("b.txt"))).isEmpty());
}

TEST_F(StartViewTest, cancelling_a_chooser_does_nothing)
{
    QSignalSpy chosen(&m_start, &ZPStartViewController::didChooseFiles);
    whenChooserShows([](QFileDialog *dialog) { dialog->reject(); });
    // Returns only once the dialog has been rejected, so the checks can follow directly.
    m_start.chooseFiles();
    EXPECT_EQ(chosen.size(), 0);
    EXPECT_EQ(ZPBookmarkStore::shared()->count(), 0);
}

TEST_F(StartViewTest, confirming_a_chooser_registers_the_file_before_passing_it_on)
{
    const QString file = m_tree.path(QStringLiteral("a.txt"));
    bool rememberedFirst = false;
    QList<QUrl> passed;
    QObject::connect(&m_start, &ZPStartViewController::didChooseFiles, [&](const QList<QUrl> &locations) {
        passed = locations;
        // Looks the file up at the moment of the signal, which proves the order and not just that
        // it was stored in the end.
        rememberedFirst = !ZPBookmarkStore::shared()->locationForPath(file).isEmpty();
    });
    whenChooserShows([this](QFileDialog *dialog) {
        // The directory is set first because selectFile() gets a bare name, which is looked up in
        // the dialog's current folder.
        dialog->setDirectory(m_tree.root());
        dialog->selectFile(QStringLiteral("a.txt"));
        // accept() is protected in QFileDialog, but it is a slot, so it can still be called by
        // name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    m_start.chooseFiles();
    EXPECT_EQ(passed, QList<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_TRUE(rememberedFirst);
}

TEST_F(StartViewTest, the_folder_chooser_offers_folders_only)
{
    whenChooserShows([](QFileDialog *dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
        dialog->reject();
    });
    // The dialog is rejected in the queued answer, so the call must come back with an empty list.
    EXPECT_TRUE(m_start.pickURLsCanChooseFiles(false, true, true).isEmpty());
}

} // namespace
