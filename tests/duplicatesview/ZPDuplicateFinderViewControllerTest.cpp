/*
 * Drives the whole duplicate finder section in a real window, over real files in a temporary
 * folder. A test starts a scan, waits until the section is idle, then clicks rows, boxes and chips
 * or calls the controller, and checks the widgets, the state, the history and the files left on
 * disk. Scans and removals finish through the event loop, so each needs waitUntilIdle() before its
 * result is read. Dialogs would block a test, so a DialogAnswerer must be alive before any call
 * that may open one.
 */
#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/view/ZPCategoryChip.h"
#include "duplicates/view/ZPDuplicateFileListView.h"
#include "duplicates/view/ZPDuplicateFinderViewController.h"
#include "duplicates/view/ZPFittingPreviewView.h"
#include "duplicates/view/ZPGroupTableView.h"
#include "store/ZPAppSettings.h"
#include "store/ZPHistoryStore.h"
#include "support/ZPScopedDataFolder.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"
#include "ui/ZPButton.h"
#include "ui/ZPDialogWindow.h"
#include "ui/ZPLabel.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// Answers every dialog that opens while it lives, with its action button or
// its cancel button, and remembers what each one said.
class DialogAnswerer
{
public:
    explicit DialogAnswerer(bool accept)
        : m_accept(accept)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    QStringList titles;
    QStringList messages;

private:
    void answer()
    {
        // Most ticks find no modal window, or one of another type, and do nothing.
        auto *window = qobject_cast<ZPDialogWindow *>(QApplication::activeModalWidget());
        if (!window)
            return;
        // The texts are copied before the click, because the click may close the window.
        titles.append(window->titleLabel()->fullText());
        messages.append(window->messageLabel()->fullText());
        // A dialog without a cancel button only reports something, so its action button is pressed
        // even when the answerer declines; otherwise the test would hang.
        if (m_accept || !window->cancelButton())
            window->actionButton()->click();
        else
            window->cancelButton()->click();
    }

    bool m_accept;
    // The timer is a member, so it stops with the answerer and its lambda cannot run on a
    // destroyed object.
    QTimer m_timer;
};

// A tree of two image groups (two copies each), one text group of three
// copies, and files without a copy; the newest copy of each is kept.
class DuplicateFinderView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The history store is shared by the whole process, and the tests count its entries, so it
        // has to start empty.
        ZPHistoryStore::shared()->clear();
        // The contents are plain text, so the categories come from the extensions. The copies are
        // 21, 27 and 39 bytes long; full sizes are 42, 54 and 117, and removal frees 21 + 27 + 78
        // = 126 bytes.
        writeCopies(QStringLiteral("photo"), QStringLiteral(".jpg"), "jpeg bytes of a photo", 2);
        writeCopies(QStringLiteral("scan"), QStringLiteral(".png"), "png bytes of a scan, longer", 2);
        writeCopies(QStringLiteral("notes"), QStringLiteral(".txt"), "notes, the longest content of all three", 3);
        // Has no partner at first; the test for hidden files later writes a second file with the
        // same content.
        tree.write(QStringLiteral("single.txt"), "alone");
        controller.resize(1400, 900);
        controller.show();
        // Clicks are aimed at row positions, so the window has to be shown and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller));
    }

    void writeCopies(const QString &stem, const QString &extension, const QByteArray &bytes, int copies)
    {
        for (int copy = 0; copy < copies; ++copy) {
            const QString name = QStringLiteral("%1%2%3").arg(stem).arg(copy).arg(extension);
            tree.write(name, bytes);
            // Files written in one go would have nearly equal dates, so the dates are set by hand:
            // the copy with the highest number is the newest.
            tree.setModified(name, kMonday.addDays(copy));
        }
    }

    void scanAndWait()
    {
        controller.scanURLs({QUrl::fromLocalFile(tree.root())});
        waitUntilIdle();
    }

    void waitUntilIdle()
    {
        // A removal is followed by a new scan, so both flags have to be down. A timeout after 20
        // seconds records a failure but leaves only this helper; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !controller.isScanning() && !controller.isRemoving(); }, 20000));
    }

    // The result is in coordinates of the view's viewport, so clicks have to be sent to the
    // viewport and not to the view.
    QRect rowRect(QAbstractItemView *view, int row) const { return view->visualRect(view->model()->index(row, 0)); }

    void clickGroupRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(controller.groupList()->viewport(), Qt::LeftButton, modifiers,
                          rowRect(controller.groupList(), row).center());
    }

    // Two large copies whose whole content is read, so that a scan of the
    // tree is still running when the test goes on.
    static void writeSlowCopies(ZPTempTree &target)
    {
        // Both files have the same size and the same bytes, so an early difference cannot cut the
        // comparison short.
        const QByteArray large(48 * 1024 * 1024, 'x');
        target.write(QStringLiteral("large0.bin"), large);
        target.write(QStringLiteral("large1.bin"), large);
    }

    QList<int> selectedRows() const { return controller.groupList()->selectedRowNumbers(); }
    bool exists(const QString &name) const { return QFileInfo::exists(tree.path(name)); }

    ZPScopedSettings settings;
    ZPScopedDataFolder home;
    ZPTempTree tree;
    // Declared last, so it is built after the scoped settings, the data folder and the tree, and
    // destroyed before them.
    ZPDuplicateFinderViewController controller;
};

TEST_F(DuplicateFinderView, before_a_scan_the_section_shows_its_first_texts_and_the_empty_state)
{
    EXPECT_TRUE(controller.isShowingEmptyState());
    EXPECT_EQ(controller.pathLabel()->fullText(), QStringLiteral("No folders selected"));
    EXPECT_EQ(controller.removeAllButton()->text(), QStringLiteral("Remove duplicates"));
    EXPECT_EQ(controller.summaryLabel()->fullText(), QStringLiteral("0 duplicate groups"));
    EXPECT_EQ(controller.chip(ZPDuplicateEngine::kCategoryOthers)->text(), QStringLiteral("Others\n0 groups · 0 B"));
    EXPECT_EQ(controller.previewTitleLabel()->fullText(), QStringLiteral("Preview"));
    EXPECT_TRUE(controller.progressStrip()->isHidden());
}

TEST_F(DuplicateFinderView, a_scan_lists_groups_with_chips_summary_progress_and_a_history_entry)
{
    controller.scanURLs({QUrl::fromLocalFile(tree.root())});
    // No events have run since scanURLs() returned, so these lines see the section in its scanning
    // state however fast the scan is.
    EXPECT_TRUE(controller.isScanning());
    EXPECT_FALSE(controller.progressStrip()->isHidden());
    EXPECT_FALSE(controller.rescanButton()->isEnabled());
    waitUntilIdle();
    EXPECT_TRUE(controller.progressStrip()->isHidden());
    EXPECT_TRUE(controller.rescanButton()->isEnabled());
    EXPECT_EQ(controller.pathLabel()->fullText(), tree.root());
    EXPECT_EQ(controller.groupList()->model()->rowCount(), 3);
    // Images hold 42 + 54 = 96 bytes in full, while the summary and the remove button count only
    // the 126 bytes that removal frees.
    EXPECT_EQ(controller.chip(ZPDuplicateEngine::kCategoryImages)->text(), QStringLiteral("Images\n2 groups · 96 B"));
    EXPECT_EQ(controller.chip(ZPDuplicateEngine::kCategoryDocuments)->text(), QStringLiteral("Documents\n1 groups · 117 B"));
    EXPECT_EQ(controller.summaryLabel()->fullText(), QStringLiteral("3 duplicate groups · 126 B recoverable"));
    EXPECT_EQ(controller.removeAllButton()->text(), QStringLiteral("Remove 126 B of duplicates"));
    EXPECT_EQ(controller.autoSelectButton()->text(), QStringLiteral("Auto-select: keep newest"));
    // The first row is selected without a click. It is the group of the three notes files, and
    // several tests below rely on that when they call removeCurrent() straight after a scan.
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(controller.fileList()->model()->rowCount(), 3);
    EXPECT_EQ(controller.previewTitleLabel()->fullText(), QStringLiteral("Preview  notes0.txt  ·  39 B"));
    const QList<ZPHistoryItem> history = ZPHistoryStore::shared()->items();
    // Fatal, because the first entry is read next.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].kind(), 2);
    EXPECT_EQ(history[0].title(), QStringLiteral("Duplicates in %1").arg(QFileInfo(tree.root()).fileName()));
}

TEST_F(DuplicateFinderView, a_chip_filters_the_groups_and_a_second_click_shows_all_again)
{
    scanAndWait();
    controller.chip(ZPDuplicateEngine::kCategoryImages)->click();
    EXPECT_TRUE(controller.chip(ZPDuplicateEngine::kCategoryImages)->isChecked());
    EXPECT_EQ(controller.groupList()->model()->rowCount(), 2);
    // The visible image groups free 21 + 27 = 48 bytes. The title of the remove button and the
    // other chips keep their totals over all groups.
    EXPECT_EQ(controller.summaryLabel()->fullText(), QStringLiteral("2 duplicate groups · 48 B recoverable"));
    EXPECT_EQ(controller.removeAllButton()->text(), QStringLiteral("Remove 126 B of duplicates"));
    EXPECT_EQ(controller.chip(ZPDuplicateEngine::kCategoryDocuments)->text(), QStringLiteral("Documents\n1 groups · 117 B"));
    controller.chip(ZPDuplicateEngine::kCategoryImages)->click();
    EXPECT_FALSE(controller.chip(ZPDuplicateEngine::kCategoryImages)->isChecked());
    EXPECT_EQ(controller.groupList()->model()->rowCount(), 3);
}

TEST_F(DuplicateFinderView, clicks_on_the_group_list_follow_the_click_rule)
{
    scanAndWait();
    // Row 0 is already the only selected row after the scan, so a plain click empties the
    // selection, and with it the preview title and the file list.
    clickGroupRow(0);
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(controller.previewTitleLabel()->fullText(), QStringLiteral("Preview"));
    EXPECT_EQ(controller.fileList()->model()->rowCount(), 0);
    clickGroupRow(1);
    clickGroupRow(2, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(controller.removeCurrentButton()->text(), QStringLiteral("Remove current duplicates (2 groups)"));
    EXPECT_TRUE(controller.previewTitleLabel()->fullText().endsWith(QStringLiteral("·  2 groups selected")));
    // With Control held, a selected row leaves the selection even though another one stays
    // selected.
    clickGroupRow(1, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), QList<int>{2});
    EXPECT_EQ(controller.removeCurrentButton()->text(), QStringLiteral("Remove current duplicates"));
}

TEST_F(DuplicateFinderView, a_check_box_keeps_every_copy_of_the_selected_groups_and_back)
{
    scanAndWait();
    // Shift extends the selection from row 0, which the scan left selected, to row 1.
    clickGroupRow(1, Qt::ShiftModifier);
    ASSERT_EQ(selectedRows(), (QList<int>{0, 1}));
    // The box is a painted part of the row and not a widget, so its position is computed from the
    // row's rectangle.
    const QRect box = ZPGroupTableView::checkBoxRect(rowRect(controller.groupList(), 1));
    QTest::mouseClick(controller.groupList()->viewport(), Qt::LeftButton, {}, box.center());
    // A click on the box must not change the selection, as it would elsewhere on the row; it acts
    // on both selected groups, and row 2 keeps its mark for removal.
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(controller.state().visibleGroup(0).removeCount(), 0);
    EXPECT_EQ(controller.state().visibleGroup(1).removeCount(), 0);
    EXPECT_EQ(controller.state().visibleGroup(2).removeCount(), 1);
    EXPECT_EQ(controller.groupList()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    QTest::mouseClick(controller.groupList()->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(controller.state().visibleGroup(0).removeCount(), 2);
    EXPECT_EQ(controller.state().visibleGroup(0).keepCount(), 1);
}

TEST_F(DuplicateFinderView, keep_buttons_flip_one_copy_each)
{
    scanAndWait();
    // The kept copy is in the first row of the file list, so row 1 is marked for removal, and its
    // button raises the kept copies from one to two.
    const QRect button = ZPDuplicateFileListView::keepButtonRect(rowRect(controller.fileList(), 1));
    QTest::mouseClick(controller.fileList()->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(controller.state().visibleGroup(0).keepCount(), 2);
    // The group list gives the detail line of a row under this role, so the check covers the
    // update of the model as well as the state.
    EXPECT_EQ(controller.groupList()->model()->index(0, 0).data(Qt::UserRole + 1).toString(),
              QStringLiteral("1 each · 3 copies · keep 2 · remove 1"));
    controller.autoSelect();
    EXPECT_EQ(controller.state().visibleGroup(0).keepCount(), 1);
}

TEST_F(DuplicateFinderView, remove_duplicates_with_the_images_chip_removes_only_image_copies_then_rescans)
{
    scanAndWait();
    controller.categoryClicked(ZPDuplicateEngine::kCategoryImages);
    {
        // The block ends the answerer's life before the results are checked.
        DialogAnswerer answerer(true);
        controller.removeAllSelected();
        waitUntilIdle();
        ASSERT_EQ(answerer.titles, QStringList{QStringLiteral("Remove selected duplicates?")});
        // One older copy of each image group is counted; the two older notes files are hidden by
        // the chip and must not be included.
        EXPECT_EQ(answerer.messages, QStringList{QStringLiteral("2 files will be moved to the Trash.")});
    }
    EXPECT_FALSE(exists(QStringLiteral("photo0.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("photo1.jpg")));
    EXPECT_FALSE(exists(QStringLiteral("scan0.png")));
    EXPECT_TRUE(exists(QStringLiteral("notes0.txt")));
    EXPECT_TRUE(exists(QStringLiteral("notes1.txt")));
    // The new scan finds only the notes group. The images chip is still active, so the list shows
    // no row although the state holds a group.
    EXPECT_EQ(controller.state().allGroups().size(), 1);
    EXPECT_EQ(controller.groupList()->model()->rowCount(), 0);
    // One entry is from the first scan, the other was added in the course of the removal and the
    // scan after it.
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 2);
}

TEST_F(DuplicateFinderView, declining_the_confirmation_removes_nothing)
{
    scanAndWait();
    // Declines the question; the notes group is the current one after the scan, so notes0.txt
    // would be the first to go.
    DialogAnswerer answerer(false);
    controller.removeCurrent();
    waitUntilIdle();
    EXPECT_EQ(answerer.titles.size(), 1);
    EXPECT_TRUE(exists(QStringLiteral("notes0.txt")));
    EXPECT_EQ(controller.state().allGroups().size(), 3);
}

TEST_F(DuplicateFinderView, with_confirmation_off_removal_starts_without_a_dialog)
{
    settings.settings()->setConfirmDeletes(false);
    scanAndWait();
    // Set to decline on purpose: if a dialog did open, its title would be recorded and the files
    // would stay, so both checks would fail.
    DialogAnswerer answerer(false);
    controller.removeCurrent();
    waitUntilIdle();
    EXPECT_TRUE(answerer.titles.isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("notes0.txt")));
    EXPECT_FALSE(exists(QStringLiteral("notes1.txt")));
    EXPECT_TRUE(exists(QStringLiteral("notes2.txt")));
}

TEST_F(DuplicateFinderView, removing_every_copy_is_always_asked_even_with_confirmation_off)
{
    settings.settings()->setConfirmDeletes(false);
    scanAndWait();
    for (int row = 0; row < 3; ++row) {
        // Only kept copies are toggled, since a toggle on the others would keep them. The state is
        // read again in each round, after the change made by the round before.
        if (controller.state().visibleGroup(0).files[row].keep)
            controller.toggleFileKeep(row);
    }
    ASSERT_EQ(controller.state().visibleGroup(0).keepCount(), 0);
    {
        // The first answerer declines and has to be gone before the accepting one below is
        // created, or both timers would compete for the same dialog.
        DialogAnswerer answerer(false);
        controller.removeCurrent();
        waitUntilIdle();
        ASSERT_EQ(answerer.titles, QStringList{QStringLiteral("Remove every copy?")});
        EXPECT_TRUE(answerer.messages[0].startsWith(QStringLiteral("Every copy of 1 group is marked for removal")));
    }
    // The newest copy is checked because only this removal would take it; a normal one leaves it
    // in place.
    EXPECT_TRUE(exists(QStringLiteral("notes2.txt")));
    DialogAnswerer answerer(true);
    controller.removeCurrent();
    waitUntilIdle();
    EXPECT_FALSE(exists(QStringLiteral("notes0.txt")));
    EXPECT_FALSE(exists(QStringLiteral("notes2.txt")));
}

TEST_F(DuplicateFinderView, a_copy_changed_after_the_scan_stays_and_is_reported)
{
    settings.settings()->setConfirmDeletes(false);
    scanAndWait();
    // The scan saw 39 bytes and a date in March; the new text has 40 bytes and gets a new date, so
    // the file no longer matches what was compared.
    tree.write(QStringLiteral("notes0.txt"), "notes, edited after the scan, same size?");
    DialogAnswerer answerer(true);
    controller.removeCurrent();
    waitUntilIdle();
    ASSERT_EQ(answerer.titles, QStringList{QStringLiteral("Some files were not moved to the Trash")});
    // Two copies were marked, notes0.txt and notes1.txt. Only the changed one is held back, and
    // the other is still moved, so one failure does not stop the rest.
    EXPECT_EQ(answerer.messages[0], QStringLiteral("1 of 2 files stayed where they were:\n%1 — changed since the scan")
                                        .arg(tree.path(QStringLiteral("notes0.txt"))));
    EXPECT_TRUE(exists(QStringLiteral("notes0.txt")));
    EXPECT_FALSE(exists(QStringLiteral("notes1.txt")));
}

TEST_F(DuplicateFinderView, a_newer_scan_drops_the_older_scans_result_and_history_entry)
{
    ZPTempTree other;
    other.write(QStringLiteral("a.bin"), "same");
    other.write(QStringLiteral("b.bin"), "same");
    // Makes the first scan long enough to be overtaken by the second.
    writeSlowCopies(tree);
    controller.scanURLs({QUrl::fromLocalFile(tree.root())});
    controller.scanURLs({QUrl::fromLocalFile(other.root())});
    waitUntilIdle();
    // Gives a late result of the first scan time to arrive, so that it would be noticed if it were
    // not dropped.
    QTest::qWait(200);
    // The first tree would give four groups, the three usual ones and the large files, so a single
    // group can only be from the second tree.
    EXPECT_EQ(controller.state().allGroups().size(), 1);
    EXPECT_EQ(controller.state().allGroups()[0].category, ZPDuplicateEngine::kCategoryOthers);
    ASSERT_EQ(ZPHistoryStore::shared()->items().size(), 1);
    EXPECT_EQ(ZPHistoryStore::shared()->items()[0].paths(), QStringList{other.root()});
}

TEST_F(DuplicateFinderView, hidden_files_setting_rescans_without_history_and_strategy_only_remarks)
{
    scanAndWait();
    // Has the content of single.txt, so the two form a fourth group, but only once hidden files
    // are included.
    tree.write(QStringLiteral(".hidden.txt"), "alone");
    settings.settings()->setIncludeHiddenFiles(true);
    // The new scan has to begin within save(); otherwise the wait below would find the section
    // idle and return at once.
    settings.settings()->save();
    waitUntilIdle();
    EXPECT_EQ(controller.state().allGroups().size(), 4);
    // The scan was not asked for by the user, so the history keeps its single entry.
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 1);

    settings.settings()->setDuplicateKeepStrategy(1);
    settings.settings()->save();
    // A change of strategy needs no new scan: the marks are set again on the groups already found,
    // and the results can be checked without waiting.
    EXPECT_FALSE(controller.isScanning());
    EXPECT_EQ(controller.autoSelectButton()->text(), QStringLiteral("Auto-select: keep oldest"));
    // A reference into the controller's state, good only while no scan or removal replaces the
    // groups.
    const ZPDuplicateGroup &notes = controller.state().visibleGroup(0);
    EXPECT_TRUE(notes.files.front().keep);
    EXPECT_EQ(notes.files.front().modifiedDate, kMonday);
}

TEST_F(DuplicateFinderView, a_photo_preview_fits_its_box_and_a_text_file_shows_its_icon)
{
    // This has to be a real picture, since the preview decodes it; the short texts from SetUp()
    // would not load as images.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(tree.path(QStringLiteral("big0.jpg")), "JPEG", 50));
    QFile::copy(tree.path(QStringLiteral("big0.jpg")), tree.path(QStringLiteral("big1.jpg")));
    scanAndWait();
    // The large photo puts its group in the first row. Only the start of the name is compared, so
    // either copy may give the group its name.
    ASSERT_EQ(controller.state().visibleGroup(0).displayName.left(3), QStringLiteral("big"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller.previewView()->hasImage(); }, 10000));
    // The height limits the picture: 3000 pixels shrink to 220, and 4000 × 220 / 3000 gives 293,
    // so the 4:3 shape is kept.
    EXPECT_EQ(controller.previewView()->shownSize(), QSize(293, 220));
    // Moves to the notes group through the selection model, which sets the current row and the
    // selection together.
    controller.groupList()->selectionModel()->setCurrentIndex(controller.groupList()->model()->index(1, 0),
                                                              QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller.previewView()->hasImage(); }, 10000));
    // A text file has no picture, so its icon is shown at its own size and not enlarged to fill
    // the box.
    EXPECT_EQ(controller.previewView()->shownSize(), QSize(128, 128));
}

TEST_F(DuplicateFinderView, folders_left_out_of_the_scan_are_counted_and_listed_on_request)
{
    EXPECT_TRUE(controller.unreadableButton()->isHidden());
    // The folder is never created, so the scan cannot read it; the rest of the scan must still
    // give its three groups.
    const QString missing = tree.path(QStringLiteral("gone"));
    controller.scanURLs({QUrl::fromLocalFile(tree.root()), QUrl::fromLocalFile(missing)});
    waitUntilIdle();
    EXPECT_EQ(controller.pathLabel()->fullText(), tree.root() + QStringLiteral("  +  ") + missing);
    EXPECT_EQ(controller.state().allGroups().size(), 3);
    EXPECT_FALSE(controller.unreadableButton()->isHidden());
    EXPECT_EQ(controller.unreadableButton()->text(),
              QStringLiteral("1 item could not be read and was left out of the scan."));
    DialogAnswerer answerer(true);
    // The click returns only after the dialog has closed, so the answerer must already be running
    // and the messages can be read on the next line.
    controller.unreadableButton()->click();
    ASSERT_EQ(answerer.messages.size(), 1);
    // Only the path and the dash are fixed here; the reason after them is left open and printed if
    // the check fails.
    EXPECT_TRUE(answerer.messages[0].startsWith(missing + QStringLiteral(" — "))) << qPrintable(answerer.messages[0]);
}

TEST_F(DuplicateFinderView, leaving_the_folders_stops_the_scan_and_drops_its_result)
{
    writeSlowCopies(tree);
    controller.scanURLs({QUrl::fromLocalFile(tree.root())});
    controller.presentEmptyState();
    // The flag has to drop at once, without waiting for the reading of the large files to end.
    EXPECT_FALSE(controller.isScanning());
    EXPECT_TRUE(controller.isShowingEmptyState());
    // Leaves time for the abandoned scan to deliver something; neither the groups nor the history
    // may receive it.
    QTest::qWait(500);
    EXPECT_TRUE(controller.state().allGroups().isEmpty());
    EXPECT_TRUE(ZPHistoryStore::shared()->items().isEmpty());
}

} // namespace
