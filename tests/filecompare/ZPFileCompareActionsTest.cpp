/*
 * Drives the compare view's actions as a user would: jumping between differences, searching,
 * copying lines to the other file, merging and exporting. Each test writes its files into a
 * temporary tree, compares them and waits until the controller is idle. An action's dialogs are
 * then answered by a ZPDialogScript, while the fixture's handlers stand in for the save panel and
 * the file manager and record what they were given. Results are checked on disk as bytes, in the
 * view and in the recorded dialog texts.
 */
#include "ZPFileCompareTestSupport.h"

#include "extract/ZPDocumentText.h"
#include "filecompare/ZPDiffCompareView.h"
#include "filecompare/ZPFooterJumpLabel.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"
#include "ui/ZPButton.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// A file that cannot be opened reads as empty, the same as an empty file, so comparisons with
// expected content fail for it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileCompareActions : public ::testing::Test
{
protected:
    FileCompareActions()
    {
        controller.resize(1400, 800);
        controller.show();
        // Replaces the save panel: the request is kept for checking and the answer is whatever
        // saveAnswer holds at that moment, so a test must set it before it starts the action.
        controller.savePanel = [this](const ZPSaveRequest &request) {
            saveRequests.append(request);
            return saveAnswer;
        };
        controller.revealHandler = [this](const QStringList &paths) { revealed = paths; };
    }

    // Requires a result with rows, so it suits text comparisons only. A failed assertion leaves
    // just this helper and not the calling test.
    void compare(const QString &left, const QString &right)
    {
        controller.compareLeftURL(url(left), url(right));
        ASSERT_TRUE(waitForIdle(controller));
        ASSERT_NE(controller.result(), nullptr);
    }

    // Settings and tree are declared before the controller, so they exist before it is built and
    // are destroyed after it.
    ZPScopedSettings settings;
    ZPTempTree tree;
    ZPFileCompareViewController controller;
    QList<ZPSaveRequest> saveRequests;
    QUrl saveAnswer;
    QStringList revealed;
};

// The seven lines pair up as rows 0 to 6, with the modified ones at 1, 3 and 5. The fourth click
// finds nothing after row 5 and starts again at row 1.
TEST_F(FileCompareActions, modified_count_walks_the_modified_rows_and_wraps_to_the_first)
{
    compare(tree.write("a.txt", "1\nx\n2\ny\n3\nz\n4\n"), tree.write("b.txt", "1\nX\n2\nY\n3\nZ\n4\n"));
    ASSERT_EQ(controller.result()->modifiedCount, 3);
    QList<qint64> visited;
    for (int click = 0; click < 4; ++click) {
        QTest::mouseClick(controller.footerLabel(3), Qt::LeftButton);
        visited.append(controller.diffView()->lastRevealedRow());
    }
    EXPECT_EQ(visited, (QList<qint64>{1, 3, 5, 1}));
    EXPECT_EQ(controller.footerLabel(3)->cursor().shape(), Qt::PointingHandCursor);
}

// Here "old" is removed and "new" is added. Kind 1 selects the added line, which exists on the
// right, and highlights the button that copies it to the left; kind 2 does the reverse for the
// removed line.
TEST_F(FileCompareActions, jumping_to_a_kind_makes_the_button_that_carries_it_primary)
{
    compare(tree.write("a.txt", "a\nold\nb\n"), tree.write("b.txt", "a\nb\nnew\n"));
    controller.jumpToNextDiffKind(1);
    EXPECT_EQ(controller.moveLeftButton()->zpStyle(), ZPButton::kPrimaryStyle);
    EXPECT_EQ(controller.moveRightButton()->zpStyle(), ZPButton::kStandardStyle);
    EXPECT_FALSE(controller.diffView()->selectionIsLeft());
    controller.jumpToNextDiffKind(2);
    EXPECT_EQ(controller.moveLeftButton()->zpStyle(), ZPButton::kStandardStyle);
    EXPECT_EQ(controller.moveRightButton()->zpStyle(), ZPButton::kPrimaryStyle);
    EXPECT_TRUE(controller.diffView()->selectionIsLeft());
}

TEST_F(FileCompareActions, a_label_with_no_rows_of_its_kind_does_nothing)
{
    compare(tree.write("a.txt", "a\n"), tree.write("b.txt", "a\nb\n"));
    EXPECT_FALSE(controller.footerLabel(2)->jumpEnabled());
    QTest::mouseClick(controller.footerLabel(2), Qt::LeftButton);
    // -1 means that no row has been revealed since the comparison.
    EXPECT_EQ(controller.diffView()->lastRevealedRow(), -1);
    EXPECT_NE(controller.footerLabel(2)->cursor().shape(), Qt::PointingHandCursor);
}

// Typing searches after each key without regard to case, and the selection has the file's own
// spelling: "gam" selects "Gam". Clearing the field leaves the revealed row where it was. "ALPHA"
// occurs in both columns of row 0, and the left one wins.
TEST_F(FileCompareActions, search_selects_the_first_match_left_column_first_on_every_edit)
{
    compare(tree.write("a.txt", "alpha\nbeta\n"), tree.write("b.txt", "alpha\nbeta\nGamma ray\n"));
    QTest::keyClicks(controller.searchField(), "gam");
    EXPECT_EQ(controller.diffView()->lastRevealedRow(), 2);
    EXPECT_FALSE(controller.diffView()->selectionIsLeft());
    EXPECT_EQ(controller.diffView()->selectedText(), "Gam");
    controller.searchField()->clear();
    EXPECT_EQ(controller.diffView()->lastRevealedRow(), 2);
    QTest::keyClicks(controller.searchField(), "ALPHA");
    EXPECT_EQ(controller.diffView()->lastRevealedRow(), 0);
    EXPECT_TRUE(controller.diffView()->selectionIsLeft());
}

// One copy to the left: the bytes of both files before it and those the left file must hold after
// it. The name is also used as the folder name, so it must be unique and valid in a path.
struct MoveCase {
    const char *name;
    QByteArray left;
    QByteArray right;
    QByteArray expectedLeft;
};

// Lines carried over take on the form of the file they enter, and lines already there keep their
// bytes. In the Windows case, "b" arrives from a file with \n ends and is written as "b\r\n". In
// the Latin-1 case, byte E9 stays E9 although the right file spells the same letter C3 A9.
TEST_F(FileCompareActions, move_left_keeps_line_ends_final_line_end_and_encoding)
{
    // The UTF-16 values give their length because a plain C string would end at the first zero
    // byte. Literals are split after a byte mark so that a following "a" or "c" is not read as
    // part of the hex escape.
    const QList<MoveCase> cases{
        {"unix with final line end", "a\nc\n", "a\nb\nc\n", "a\nb\nc\n"},
        {"windows line ends", "a\r\nc\r\n", "a\nb\nc\n", "a\r\nb\r\nc\r\n"},
        {"no final line end", "a\nc", "a\nb\nc\n", "a\nb\nc"},
        {"latin-1", "caf\xE9\nc\n", "caf\xC3\xA9\nb\nc\n", "caf\xE9\nb\nc\n"},
        {"utf-16 with mark", QByteArray("\xFF\xFE" "a\0\n\0c\0\n\0", 10), "a\nb\nc\n",
         QByteArray("\xFF\xFE" "a\0\n\0b\0\n\0c\0\n\0", 14)},
        {"no-break space in a line not carried", "x\xC2\xA0y\nc\n", "x y\nb\nc\n", "x\xC2\xA0y\nb\nc\n"},
        {"line separator in a line not carried", "p\xE2\x80\xA8q\nc\n", "p\nq\nb\nc\n", "p\xE2\x80\xA8q\nb\nc\n"},
        {"lone carriage returns kept", "a\rc\r", "a\nc\nd\n", "a\rc\rd\r"},
        {"mark kept before a line carried first", "\xEF\xBB\xBF" "c\n", "b\nc\n", "\xEF\xBB\xBF" "b\nc\n"},
        {"line carried after a last line without end", "a", "a\nb\n", "a\nb"},
    };
    for (const MoveCase &testCase : cases) {
        const QString left = tree.write(QStringLiteral("%1/left.txt").arg(testCase.name), testCase.left);
        const QString right = tree.write(QStringLiteral("%1/right.txt").arg(testCase.name), testCase.right);
        compare(left, right);
        // Must exist before the merge starts, since its timer has to be running when the dialog
        // opens. A new one for each case starts again with its first answer.
        ZPDialogScript dialogs({true});
        controller.mergeToLeft();
        ASSERT_TRUE(waitForIdle(controller));
        EXPECT_EQ(dialogs.titles, QStringList{"Copy Added Content?"}) << testCase.name;
        EXPECT_EQ(readAll(left), testCase.expectedLeft) << testCase.name;
        // The controller compares again after writing, so zero added lines shows that the new
        // content was read back and matches.
        EXPECT_EQ(controller.result()->addedCount, 0) << testCase.name;
        EXPECT_TRUE(saveRequests.isEmpty());
    }
}

// The euro sign has no place in ISO-8859-1, so the whole left file changes to UTF-8: its existing
// E9 becomes C3 A9 as well. The warning is part of the one confirmation, not a second dialog.
TEST_F(FileCompareActions, move_that_cannot_keep_the_encoding_says_so_before_writing_utf8)
{
    const QString left = tree.write("left.txt", "caf\xE9\n");
    const QString right = tree.write("right.txt", "caf\xC3\xA9\n\xE2\x82\xAC\n");
    compare(left, right);
    ZPDialogScript dialogs({true});
    controller.mergeToLeft();
    ASSERT_TRUE(waitForIdle(controller));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().contains("cannot be written in ISO-8859-1"));
    EXPECT_EQ(readAll(left), "caf\xC3\xA9\n\xE2\x82\xAC\n");
}

TEST_F(FileCompareActions, move_right_refuses_when_the_file_changed_on_disk_and_offers_to_compare_again)
{
    const QString left = tree.write("left.txt", "a\nb\nc\n");
    const QString right = tree.write("right.txt", "a\nc\n");
    compare(left, right);
    // Changes the file after it was compared, so the rows held by the controller no longer
    // describe what is on disk.
    tree.write("right.txt", "a\nc\nnewer line\n");
    const quint64 generation = controller.compareGeneration();
    // The first answer confirms the copy, the second accepts the offer to compare again.
    ZPDialogScript dialogs({true, true});
    controller.mergeToRight();
    ASSERT_TRUE(waitForIdle(controller));
    EXPECT_EQ(dialogs.titles, (QStringList{"Copy Removed Content?", "File Changed on Disk"}));
    EXPECT_EQ(readAll(right), "a\nc\nnewer line\n");
    EXPECT_GT(controller.compareGeneration(), generation);
    // The new comparison sees "newer line", which exists only on the right, as the one added line.
    EXPECT_EQ(controller.result()->addedCount, 1);
}

TEST_F(FileCompareActions, declined_confirmation_writes_nothing)
{
    const QString left = tree.write("left.txt", "a\n");
    compare(left, tree.write("right.txt", "a\nb\n"));
    ZPDialogScript dialogs({false});
    controller.mergeToLeft();
    EXPECT_EQ(dialogs.titles.size(), 1);
    EXPECT_EQ(readAll(left), "a\n");
}

// The right file has one added line but nothing is removed, and copying to the right carries
// removed lines only. The user is told so before any file name is asked for.
TEST_F(FileCompareActions, nothing_to_copy_is_told_without_a_save_panel)
{
    compare(tree.write("left.txt", "a\n"), tree.write("right.txt", "a\nb\n"));
    ZPDialogScript dialogs({true});
    controller.mergeToRight();
    EXPECT_EQ(dialogs.titles, QStringList{"Nothing to Copy"});
    EXPECT_EQ(dialogs.messages, QStringList{"There is no removed content in the left file to copy to the right file."});
    EXPECT_TRUE(saveRequests.isEmpty());
}

// A document cannot take text lines back, so the updated text goes to a new file. The sample is
// copied into the tree first, which keeps the test away from the source file.
TEST_F(FileCompareActions, move_into_a_document_saves_a_text_file_beside_it_and_leaves_it_untouched)
{
    const QByteArray original = readAll(QStringLiteral(ZP_SOURCE_DIR "/tests/extract/data/sample.docx"));
    const QString docx = tree.write("docs/report.docx", original);
    const QString documentText = *ZPDocumentText::plainTextFromURL(url(docx), nullptr);
    const QString right = tree.write("right.txt", (documentText + "\nAppendix\n").toUtf8());
    compare(docx, right);
    saveAnswer = url(tree.path("docs/report-updated.txt"));
    ZPDialogScript dialogs({true});
    controller.mergeToLeft();
    ASSERT_TRUE(waitForIdle(controller));
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.titles.join("|").toStdString();
    EXPECT_TRUE(dialogs.messages.first().contains("report.docx is a document file, so the updated text"));
    ASSERT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(saveRequests.first().suggestedName, "report-updated.txt");
    EXPECT_EQ(saveRequests.first().startFolder, tree.path("docs"));
    EXPECT_EQ(saveRequests.first().fileType, "txt");
    EXPECT_EQ(readAll(docx), original);
    // The saved text has neither outer white space nor a final line end, hence trimmed() and no \n
    // after "Appendix".
    EXPECT_EQ(readAll(tree.path("docs/report-updated.txt")), (documentText.trimmed() + "\nAppendix").toUtf8());
    // The new text file takes the document's place on the left, and the comparison that follows
    // finds both sides identical.
    EXPECT_EQ(controller.leftURL(), saveAnswer);
    EXPECT_TRUE(controller.result()->identical);
}

// Row by row, "a" is written once, the modified pair as left "b" then right "x", and the added "y"
// last, without a final line end. The panel starts in the right file's folder, and the unchanged
// generation shows that no new comparison was started.
TEST_F(FileCompareActions, merge_writes_both_versions_to_a_new_file_and_keeps_the_comparison)
{
    compare(tree.write("one.txt", "a\nb\n"), tree.write("sub/two.txt", "a\nx\ny\n"));
    const quint64 generation = controller.compareGeneration();
    saveAnswer = url(tree.path("merged.txt"));
    ZPDialogScript dialogs({true});
    controller.mergeBoth();
    EXPECT_EQ(dialogs.titles, QStringList{"Merge Files?"});
    ASSERT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(saveRequests.first().suggestedName, "one-two-merged.txt");
    EXPECT_EQ(saveRequests.first().startFolder, tree.path("sub"));
    EXPECT_EQ(saveRequests.first().message, "Choose a location and name for the merged file.");
    EXPECT_EQ(readAll(tree.path("merged.txt")), "a\nb\nx\ny");
    EXPECT_EQ(controller.compareGeneration(), generation);
}

TEST_F(FileCompareActions, a_failed_write_is_told_with_the_file_name)
{
    compare(tree.write("one.txt", "a\n"), tree.write("two.txt", "b\n"));
    saveAnswer = url(tree.path("no/such/folder/merged.txt"));
    ZPDialogScript dialogs({true, true});
    controller.mergeBoth();
    // Must stop the test on a mismatch, because the next line reads the second message by index.
    ASSERT_EQ(dialogs.titles, (QStringList{"Merge Files?", "Could not save file"}));
    EXPECT_TRUE(dialogs.messages.at(1).contains("merged.txt"));
}

// The export is complete when exportResult() returns, so the PDF can be read without waiting.
TEST_F(FileCompareActions, export_writes_the_report_and_shows_it_in_the_file_manager)
{
    compare(tree.write("one.txt", "a\nb\n"), tree.write("two.txt", "a\nx\n"));
    saveAnswer = url(tree.path("report.pdf"));
    controller.exportResult();
    ASSERT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(saveRequests.first().suggestedName, "one-two-compare.pdf");
    EXPECT_EQ(saveRequests.first().fileType, "pdf");
    EXPECT_EQ(revealed, QStringList{tree.path("report.pdf")});
    const std::optional<QString> text = ZPDocumentText::pdfTextFromURL(saveAnswer);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains("Zephyne File Compare"));
    EXPECT_TRUE(text->contains("0 added"));
    EXPECT_TRUE(text->contains("Page 1"));
}

TEST_F(FileCompareActions, export_failure_and_export_outside_text_mode_are_told)
{
    compare(tree.write("one.txt", "a\n"), tree.write("two.txt", "b\n"));
    saveAnswer = url(tree.path("missing/folder/report.pdf"));
    {
        // The inner block ends this script before the next one starts; otherwise both timers would
        // answer the second dialog.
        ZPDialogScript failing({true});
        controller.exportResult();
        EXPECT_EQ(failing.titles, QStringList{"Could not export the file compare result"});
        EXPECT_EQ(failing.messages, QStringList{"Could not create the PDF file."});
        EXPECT_TRUE(revealed.isEmpty());
    }

    // Calls the controller directly because compare() insists on a result, and these files give
    // none.
    controller.compareLeftURL(url(tree.write("a.pdf", "x")), url(tree.write("b.pdf", "y")));
    ASSERT_TRUE(waitForIdle(controller));
    ZPDialogScript dialogs({true});
    controller.exportResult();
    EXPECT_EQ(dialogs.titles, QStringList{"Nothing to Export"});
    EXPECT_EQ(dialogs.messages, QStringList{"Compare two document files first, then export the result to a PDF file."});
}

} // namespace
