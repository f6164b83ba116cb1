/*
 * Tests how the controller moves between its states: which mode a pair of files leads to, what
 * footer, buttons, title, history and information panel show for it, and how it handles failures,
 * swaps, settings changes and the empty state. A comparison runs in the background, so tests start
 * it and wait until the controller is idle; details such as file hashes may need a further wait.
 * The compare generation serves as the sign of whether an action started a new comparison.
 */
#include "ZPFileCompareTestSupport.h"

#include "extract/ZPDocumentText.h"
#include "filecompare/ZPDiffCompareView.h"
#include "filecompare/ZPFileInfoPanel.h"
#include "filecompare/ZPFooterJumpLabel.h"
#include "store/ZPAppSettings.h"
#include "store/ZPHistoryStore.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"
#include "ui/ZPButton.h"

#include <QFile>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Mode = ZPFileCompareViewController::Mode;

QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Shows the controller at a fixed size, so each test works on a live window.
class FileCompareController : public ::testing::Test
{
protected:
    FileCompareController()
    {
        controller.resize(1400, 800);
        controller.show();
    }

    // Waits for the comparison but does not ask for a result, since many tests here use files that
    // have none.
    void compare(const QString &left, const QString &right)
    {
        controller.compareLeftURL(url(left), url(right));
        ASSERT_TRUE(waitForIdle(controller));
    }

    // The history store is shared, so tests take this count before an action and check the
    // difference, not the absolute number.
    qsizetype historyCount() const { return ZPHistoryStore::shared()->items().size(); }

    ZPScopedSettings settings;
    ZPTempTree tree;
    ZPFileCompareViewController controller;
};

// One pair of files with the mode it must lead to. An empty footerKind skips the checks on the
// footer and the move button.
struct ModeCase {
    const char *name;
    QString left;
    QByteArray leftBytes;
    QString right;
    QByteArray rightBytes;
    Mode mode;
    QString footerKind;  // the inspect and media modes name a kind
};

// The order of precedence shows in the mixed pairs: an archive beside an image is inspected, not
// shown as media, video comes before audio and audio before a still image. Two images get their
// own kind, while an image beside a text is plain "Media".
TEST_F(FileCompareController, mode_follows_the_kinds_of_the_two_files)
{
    // The length is given because the data starts with a zero byte and would otherwise be taken as
    // an empty string.
    const QByteArray binary("\x00\xFF\xFE\x00\x00\xFF\x00\x00\x00\x81\x00\x05", 12);
    const QList<ModeCase> cases{
        {"two texts", "a.txt", "a\n", "b.txt", "b\n", Mode::Text, QString()},
        {"same file twice", "a.txt", "a\n", "a.txt", "a\n", Mode::Text, QString()},
        // Neither is what its name says: a PDF and a Word document that cannot
        // be read have no text to compare, never their bytes as text.
        {"unreadable pdf against unreadable docx", "a.pdf", "x", "b.docx", "x", Mode::Inspect, QString()},
        {"two pdfs", "a.pdf", "x", "b.pdf", "x", Mode::Pdf, QString()},
        {"archive before media", "a.zip", "x", "b.png", "x", Mode::Inspect, QStringLiteral("Archive")},
        {"image against text", "a.png", "x", "b.txt", "b\n", Mode::Media, QStringLiteral("Media")},
        {"two images", "a.png", "x", "b.png", "y", Mode::Media, QStringLiteral("Photos")},
        {"image against audio", "a.png", "x", "b.mp3", "y", Mode::Media, QStringLiteral("Audio")},
        {"video against audio", "a.mov", "x", "b.mp3", "y", Mode::Media, QStringLiteral("Video")},
        {"binary against text", "a.bin", binary, "b.txt", "b\n", Mode::Inspect, QStringLiteral("File")},
    };
    for (const ModeCase &testCase : cases) {
        // Each case has its own folder, so the same file names can recur. In the "same file twice"
        // case both writes go to one path, and the file is compared with itself.
        const QString left = tree.write(QStringLiteral("%1/%2").arg(testCase.name, testCase.left), testCase.leftBytes);
        const QString right =
            tree.write(QStringLiteral("%1/%2").arg(testCase.name, testCase.right), testCase.rightBytes);
        compare(left, right);
        EXPECT_EQ(controller.mode(), testCase.mode) << testCase.name;
        // Searching works on text rows, so the field is visible in text mode only.
        EXPECT_EQ(controller.searchField()->isHidden(), testCase.mode != Mode::Text) << testCase.name;
        if (!testCase.footerKind.isEmpty()) {
            EXPECT_EQ(controller.footerLabel(1)->text(), testCase.footerKind) << testCase.name;
            EXPECT_TRUE(controller.footerLabel(3)->isHidden()) << testCase.name;
            EXPECT_TRUE(controller.moveLeftButton()->isHidden()) << testCase.name;
        }
    }
}

// The files share their first 12 bytes and the right one has one more, so they differ although
// both are named "Binary". No rows are produced for them.
TEST_F(FileCompareController, binary_pair_names_both_encodings_and_says_the_files_differ)
{
    const QByteArray binary("\x00\xFF\xFE\x00\x00\xFF\x00\x00\x00\x81\x00\x05", 12);
    compare(tree.write("a.bin", binary), tree.write("b.bin", binary + "x"));
    // The verdict on the bytes arrives after the controller is idle, hence the separate wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.footerLabel(2)->text() == "Different files"; }, 5000));
    const QList<ZPInfoEntry> entries = controller.infoPanel()->entries();
    const auto encoding = std::find_if(entries.begin(), entries.end(), [](const ZPInfoEntry &e) { return e.label == "Encoding"; });
    // Must stop the test when the entry is missing, because the iterator is dereferenced next.
    ASSERT_NE(encoding, entries.end());
    EXPECT_EQ(encoding->left, "Binary");
    EXPECT_EQ(encoding->right, "Binary");
    EXPECT_EQ(controller.result(), nullptr);
}

// "b" against "x" is the one modified row and "d" the one added row. With no removed rows, the
// second label shows 0, cannot be clicked and has no tooltip.
TEST_F(FileCompareController, text_comparison_fills_footer_title_history_and_panel)
{
    QString title;
    // Set before the comparison starts, so that the title it announces is caught.
    controller.titleHandler = [&title](const QString &shown) { title = shown; };
    const qsizetype before = historyCount();
    compare(tree.write("left.txt", "a\nb\nc\n"), tree.write("right.txt", "a\nx\nc\nd\n"));
    ASSERT_NE(controller.result(), nullptr);
    EXPECT_EQ(title, QStringLiteral("left.txt — right.txt"));
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(ZPHistoryStore::shared()->items().first().title(), title);
    EXPECT_EQ(controller.footerLabel(1)->text(), "1 added");
    EXPECT_EQ(controller.footerLabel(2)->text(), "0 removed");
    EXPECT_EQ(controller.footerLabel(3)->text(), "1 modified");
    EXPECT_TRUE(controller.footerLabel(1)->jumpEnabled());
    EXPECT_FALSE(controller.footerLabel(2)->jumpEnabled());
    EXPECT_EQ(controller.footerLabel(1)->toolTip(), "Click to jump to the next added line");
    EXPECT_TRUE(controller.footerLabel(2)->toolTip().isEmpty());
    for (ZPButton *button : {controller.moveLeftButton(), controller.moveRightButton(), controller.mergeButton(),
                             controller.exportButton()})
        EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(controller.mergeButton()->zpStyle(), ZPButton::kPrimaryStyle);
    // The file details, with the hash among them, are filled in after the rows, so they are
    // awaited before anything is read from them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.leftMeta() && controller.leftMeta()->sha256; }, 5000));
    EXPECT_EQ(controller.infoPanel()->title(), "File information");
    // The final line end does not open a fourth line.
    EXPECT_EQ(controller.leftMeta()->lineCount, 3);
    EXPECT_EQ(controller.rightMeta()->encodingName, "UTF-8");
}

// The line "b" is added when it is on the right, and removed once the sides are swapped. The swap
// counts as a comparison of its own and gets a history entry. After the empty state there is
// nothing to swap, and the generation stays as it was.
TEST_F(FileCompareController, swap_compares_the_other_way_and_adds_history_and_does_nothing_with_one_side)
{
    const QString left = tree.write("l.txt", "a\n");
    const QString right = tree.write("r.txt", "a\nb\n");
    compare(left, right);
    const qsizetype before = historyCount();
    controller.swapSides();
    ASSERT_TRUE(waitForIdle(controller));
    EXPECT_EQ(controller.leftURL(), url(right));
    EXPECT_EQ(controller.result()->removedCount, 1);
    EXPECT_EQ(historyCount(), before + 1);

    controller.presentEmptyState();
    const quint64 generation = controller.compareGeneration();
    controller.swapSides();
    EXPECT_EQ(controller.compareGeneration(), generation);
    EXPECT_TRUE(controller.isShowingEmptyState());
}

// The first comparison is held inside its file read while a second one starts and finishes. When
// the first is let go, its outcome must be dropped: no second finished signal, and the rows still
// start with "new", not "old".
TEST_F(FileCompareController, a_slower_older_comparison_never_reaches_the_view)
{
    const QString slow = tree.write("slow.txt", "old\n");
    const QString left = tree.write("new.txt", "new\n");
    const QString right = tree.write("other.txt", "other\n");
    // Starts with no permits, so acquire() blocks until the test releases one. The reader holds a
    // shared pointer to it, which keeps it alive for as long as a read may still use it.
    auto gate = std::make_shared<QSemaphore>();
    // Reads have to happen away from the test's thread, or acquire() would block the very code
    // that is to release it. The second comparison must not queue behind the held one either.
    controller.sideReader = [slow, gate](const QUrl &location) {
        if (location.toLocalFile() == slow)
            gate->acquire();
        return ZPCompareSide::read(location);
    };
    int finished = 0;
    QObject::connect(&controller, &ZPFileCompareViewController::comparisonFinished, [&finished] { ++finished; });
    controller.compareLeftURL(url(slow), url(right));
    controller.compareLeftURL(url(left), url(right));
    // The gate is still closed here, so the one finished comparison can only be the newer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 5000));
    gate->release();
    ASSERT_TRUE(waitForIdle(controller));
    // Gives late events from the older comparison time to arrive, so that the count below would
    // notice them.
    QTest::qWait(20);
    EXPECT_EQ(finished, 1);
    ASSERT_NE(controller.result(), nullptr);
    EXPECT_EQ(controller.result()->rows.first().leftText, "new");
    EXPECT_EQ(controller.diffView()->result(), controller.result());
}

// The setting for hidden files has no bearing on a text comparison, so saving it must not start
// one. Ignoring case does: the modified row turns into an identical pair, and history keeps its
// single entry for these files.
TEST_F(FileCompareController, ignore_case_change_compares_again_without_a_second_history_entry)
{
    compare(tree.write("a.txt", "ABC\n"), tree.write("b.txt", "abc\n"));
    EXPECT_EQ(controller.result()->modifiedCount, 1);
    const qsizetype before = historyCount();
    const quint64 generation = controller.compareGeneration();

    settings.settings()->setIncludeHiddenFiles(true);
    settings.settings()->save();
    EXPECT_EQ(controller.compareGeneration(), generation);

    settings.settings()->setIgnoreCase(true);
    settings.settings()->save();
    ASSERT_TRUE(waitForIdle(controller));
    EXPECT_GT(controller.compareGeneration(), generation);
    EXPECT_TRUE(controller.result()->identical);
    EXPECT_EQ(historyCount(), before);
}

// Ignoring white space affects how text lines are compared, so a pair of images is not compared
// again when it changes.
TEST_F(FileCompareController, settings_change_leaves_other_modes_alone)
{
    compare(tree.write("a.png", "x"), tree.write("b.png", "y"));
    const quint64 generation = controller.compareGeneration();
    settings.settings()->setIgnoreWhitespace(true);
    settings.settings()->save();
    EXPECT_EQ(controller.compareGeneration(), generation);
}

// The bad path is made by a function because it needs the test's temporary tree; reason is a
// phrase that the message shown must contain.
struct FailureCase {
    const char *name;
    std::function<QString(ZPTempTree &)> make;
    QString reason;
};

// The names all end in .txt, so the refusal has to come from what is found on disk and not from
// the extension. A failure hides the counts and buttons and leaves no result.
TEST_F(FileCompareController, a_file_that_cannot_be_read_is_named_with_the_reason_and_nothing_is_counted)
{
    const QString good = tree.write("good.txt", "a\n");
    const QList<FailureCase> cases{
        {"missing", [](ZPTempTree &t) { return t.path("gone.txt"); }, QStringLiteral("there is no such file")},
        {"folder", [](ZPTempTree &t) { return t.makeFolder("folder.txt"); }, QStringLiteral("it is a folder")},
        {"fifo",
         [](ZPTempTree &t) {
             const QString path = t.path("pipe.txt");
             // A FIFO without a writer blocks a plain open for reading, so the controller has to
             // recognise it before it tries to read; otherwise the wait would run into its
             // timeout.
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         },
         QStringLiteral("it is not a regular file")},
    };
    for (const FailureCase &testCase : cases) {
        const QString bad = testCase.make(tree);
        // The readable file is on the left, so the name in the message has to be that of the
        // failing side.
        compare(good, bad);
        const QString name = QFileInfo(bad).fileName();
        EXPECT_TRUE(controller.failureMessage().contains(name)) << testCase.name;
        EXPECT_TRUE(controller.failureMessage().contains(testCase.reason)) << controller.failureMessage().toStdString();
        EXPECT_EQ(controller.result(), nullptr) << testCase.name;
        EXPECT_TRUE(controller.footerLabel(1)->isHidden()) << testCase.name;
        EXPECT_TRUE(controller.moveLeftButton()->isHidden()) << testCase.name;
        EXPECT_TRUE(controller.exportButton()->isHidden()) << testCase.name;
        EXPECT_NE(controller.visibleComparisonView(), controller.diffView()) << testCase.name;
    }
}

// The right file holds exactly the text extracted from the document, so both sides are identical
// although their bytes have nothing in common. The encoding entry then names the document format.
TEST_F(FileCompareController, documents_compare_by_their_extracted_text)
{
    const QString docx = tree.write("report.docx", readAll(QStringLiteral(ZP_SOURCE_DIR "/tests/extract/data/sample.docx")));
    const QString documentText = *ZPDocumentText::plainTextFromURL(url(docx), nullptr);
    // Pins the start of the sample's text, so an extraction that returned nothing could not pass
    // as two identical empty sides.
    ASSERT_TRUE(documentText.startsWith("Quarterly Report\nThe caf\u00E9"));
    compare(docx, tree.write("report.txt", documentText.toUtf8()));
    ASSERT_NE(controller.result(), nullptr);
    EXPECT_TRUE(controller.result()->identical);
    EXPECT_EQ(controller.leftMeta()->encodingName, "DOCX");
}

TEST_F(FileCompareController, empty_state_clears_everything_and_shows_basic_rows_unmarked)
{
    compare(tree.write("a.txt", "a\n"), tree.write("b.txt", "b\n"));
    QString title;
    // Set after the comparison, so title receives what the empty state announces.
    controller.titleHandler = [&title](const QString &shown) { title = shown; };
    controller.presentEmptyState();
    EXPECT_TRUE(controller.isShowingEmptyState());
    EXPECT_EQ(title, "File Compare");
    EXPECT_TRUE(controller.leftURL().isEmpty());
    const QList<ZPInfoEntry> entries = controller.infoPanel()->entries();
    ASSERT_EQ(entries.size(), 6);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The rows remain with a dash as their value, and none is marked as a difference.
        EXPECT_EQ(entries.at(i).left, "\u2014");
        EXPECT_FALSE(controller.infoPanel()->isMarked(i));
    }
}

} // namespace
