/*
 * Drives the whole file compare controller with real files on disk and checks what it shows for
 * archives, unknown binaries, pictures, audio and video. Each test writes or picks two files, runs
 * them through compare(), which waits until the controller is idle, and then reads the chosen
 * mode, the panes, the info panel and the footer labels. Archives and unknown files end in the
 * Inspect mode, while a pair with media on at least one side ends in the Media mode. The last test
 * runs several comparisons on one controller, to check that players do not outlive the pair they
 * belong to.
 */
#include "ZPFileCompareTestSupport.h"

#include "filecompare/ZPArchiveEntryDelegate.h"
#include "filecompare/ZPArchiveEntryModel.h"
#include "filecompare/ZPAttributeRowView.h"
#include "filecompare/ZPFileInfoPanel.h"
#include "filecompare/ZPFooterJumpLabel.h"
#include "filecompare/ZPInspectHost.h"
#include "filecompare/ZPInspectPane.h"
#include "filecompare/ZPMediaHost.h"
#include "filecompare/ZPMediaPane.h"
#include "filecompare/ZPPlayerView.h"
#include "support/ZPScopedSettings.h"
#include "support/ZPTempTree.h"
#include "support/ZPZipBuilder.h"
#include "ui/ZPButton.h"
#include "ui/ZPTheme.h"

#include <QHeaderView>
#include <QImage>
#include <QMediaPlayer>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Mode = ZPFileCompareViewController::Mode;

// ZP_SOURCE_DIR has to be a string literal, because it is joined to the path by the compiler and
// not at run time.
QString mediaFixture(const char *name)
{
    return QStringLiteral(ZP_SOURCE_DIR "/tests/extract/data/media/") + QString::fromUtf8(name);
}

// Gives each test a fresh controller, temporary folder and settings scope, with helpers that read
// the panes by side: true is left, false is right.
class MediaInspectPanes : public ::testing::Test
{
protected:
    MediaInspectPanes()
    {
        controller.resize(1400, 800);
        controller.show();
    }

    // A failed ASSERT leaves only this helper and not the calling test, so tests check the mode
    // themselves before they rely on a pane.
    void compare(const QString &left, const QString &right)
    {
        controller.compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right));
        ASSERT_TRUE(waitForIdle(controller));
    }

    ZPInspectPane *inspectPane(bool isLeft) const { return controller.inspectHost()->pane(isLeft); }
    ZPMediaPane *mediaPane(bool isLeft) const { return controller.mediaHost()->pane(isLeft); }

    // Reads the marks through the model's own role, in row order, so the result can be compared
    // with the order in which the entries are listed.
    QList<ZPEntryMark> marksOf(bool isLeft) const
    {
        const ZPArchiveEntryModel *model = inspectPane(isLeft)->model();
        QList<ZPEntryMark> marks;
        for (int row = 0; row < model->rowCount(); ++row)
            marks.append(ZPEntryMark(model->index(row, 0).data(ZPArchiveEntryModel::MarkRole).toInt()));
        return marks;
    }

    // Returns the first row with this label. A missing label gives an empty string, the same as an
    // empty value, so expect a concrete text when the row must exist.
    QString infoValue(const QString &label, bool isLeft) const
    {
        for (const ZPInfoEntry &entry : controller.infoPanel()->entries()) {
            if (entry.label == label)
                return isLeft ? entry.left : entry.right;
        }
        return {};
    }

    // Members are built in this order and destroyed in reverse, so the settings scope and the
    // folder exist before the controller starts and outlast it.
    ZPScopedSettings settings;
    ZPTempTree tree;
    ZPFileCompareViewController controller;
};

TEST_F(MediaInspectPanes, two_archives_list_their_entries_and_mark_the_ones_that_differ)
{
    // The two archives share a folder and one equal file, differ in the size of a/two.txt, and
    // each have one file of their own. The folder counts as an item: the left has 4 items with 0 +
    // 1 + 2 + 1 = 4 bytes, the right 0 + 1 + 3 + 1 = 5 bytes.
    const QString left = tree.write("left.zip", ZPZipBuilder()
                                                    .addStored("a/", "")
                                                    .addStored("a/one.txt", "1")
                                                    .addStored("a/two.txt", "22")
                                                    .addStored("b.txt", "x")
                                                    .archive());
    const QString right = tree.write("right.zip", ZPZipBuilder()
                                                      .addStored("a/", "")
                                                      .addStored("a/one.txt", "1")
                                                      .addStored("a/two.txt", "222")
                                                      .addStored("c.txt", "y")
                                                      .archive());
    compare(left, right);
    ASSERT_EQ(controller.mode(), Mode::Inspect);
    EXPECT_EQ(controller.visibleComparisonView(), controller.inspectHost());
    EXPECT_TRUE(inspectPane(true)->isShowingTable());
    EXPECT_EQ(inspectPane(true)->title(), QStringLiteral("4 items  ·  4 B"));
    EXPECT_EQ(inspectPane(false)->title(), QStringLiteral("4 items  ·  5 B"));
    EXPECT_EQ(marksOf(true), (QList<ZPEntryMark>{ZPEntryMark::Same, ZPEntryMark::Same, ZPEntryMark::SizeDiffers,
                                                 ZPEntryMark::OneSideOnly}));
    EXPECT_EQ(marksOf(false), (QList<ZPEntryMark>{ZPEntryMark::Same, ZPEntryMark::Same, ZPEntryMark::SizeDiffers,
                                                  ZPEntryMark::OneSideOnly}));
    const ZPArchiveEntryModel *model = inspectPane(true)->model();
    // A folder entry shows a dash in place of a size, although it is stored with zero bytes.
    EXPECT_EQ(model->index(0, ZPArchiveEntryModel::SizeColumn).data().toString(), "\u2014");
    EXPECT_EQ(model->index(2, ZPArchiveEntryModel::SizeColumn).data().toString(), "2 B");
    // The tooltip carries the full path inside the archive.
    EXPECT_EQ(model->index(2, ZPArchiveEntryModel::NameColumn).data(Qt::ToolTipRole).toString(), "a/two.txt");
    EXPECT_EQ(inspectPane(true)->table()->verticalHeader()->defaultSectionSize(), ZPArchiveEntryDelegate::kRowHeight);

    // Only-here entries take the colour of their side; a size change is modified on both.
    const auto *leftDelegate = static_cast<ZPArchiveEntryDelegate *>(inspectPane(true)->table()->itemDelegate());
    const auto *rightDelegate = static_cast<ZPArchiveEntryDelegate *>(inspectPane(false)->table()->itemDelegate());
    EXPECT_EQ(leftDelegate->markColor(int(ZPEntryMark::OneSideOnly)), ZPTheme::diffRemoved());
    EXPECT_EQ(rightDelegate->markColor(int(ZPEntryMark::OneSideOnly)), ZPTheme::diffAdded());
    EXPECT_EQ(rightDelegate->markColor(int(ZPEntryMark::SizeDiffers)), ZPTheme::diffModified());
    // An invalid colour stands for no tint, so equal entries get none.
    EXPECT_FALSE(leftDelegate->markColor(int(ZPEntryMark::Same)).isValid());

    EXPECT_EQ(controller.footerLabel(1)->text(), "Archive");
    EXPECT_EQ(controller.footerLabel(2)->text(), "Different files");
    EXPECT_FALSE(controller.footerLabel(3)->isHidden());
    EXPECT_EQ(controller.footerLabel(3)->text(), "3 entries differ");
    EXPECT_EQ(infoValue("Encoding", true), "Archive");
}

TEST_F(MediaInspectPanes, an_unreadable_archive_shows_why_and_its_attributes_untinted)
{
    const QString good = tree.write("good.zip", ZPZipBuilder().addStored("x.txt", "x").archive());
    // The bytes begin with the ZIP local header signature, but no valid archive follows, so the
    // listing fails after the file has been taken for an archive.
    const QString damaged = tree.write("damaged.zip", "PK\x03\x04 not really an archive");
    compare(good, damaged);
    ASSERT_EQ(controller.mode(), Mode::Inspect);
    EXPECT_TRUE(inspectPane(true)->isShowingTable());
    EXPECT_FALSE(inspectPane(false)->isShowingTable());
    EXPECT_FALSE(inspectPane(false)->title().isEmpty());
    // The title gives the reason for the failure here, in place of the usual heading for attribute
    // rows.
    EXPECT_NE(inspectPane(false)->title(), "File information");
    const QList<ZPAttributeRowView *> rows = inspectPane(false)->attributeRowViews();
    ASSERT_FALSE(rows.isEmpty());
    // The names of the two files differ, yet no row is tinted, because the other side shows a
    // table and has no attribute rows to compare with.
    for (const ZPAttributeRowView *row : rows)
        EXPECT_FALSE(row->isDifferent());
    // No entry comparison without two listings.
    EXPECT_TRUE(controller.footerLabel(3)->isHidden());
}

TEST_F(MediaInspectPanes, two_other_files_show_their_attributes_with_the_differences_tinted_on_both_sides)
{
    // The explicit length is needed because the data contains zero bytes: without it QByteArray
    // would stop at the first one. The second file is the same data twice, so the sizes are 12 and
    // 24 bytes.
    const QByteArray binary("\x00\xFF\xFE\x00\x00\xFF\x00\x00\x00\x81\x00\x05", 12);
    compare(tree.write("a.bin", binary), tree.write("b.bin", binary + binary));
    // Waits for the final mode as well as the end of the comparison, because the attribute rows
    // are read right after this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.mode() == Mode::Inspect && !controller.isComparing(); }, 5000));
    ASSERT_TRUE(waitForIdle(controller));
    for (bool isLeft : {true, false}) {
        EXPECT_EQ(inspectPane(isLeft)->title(), "File information");
        EXPECT_FALSE(inspectPane(isLeft)->isShowingTable());
        // The lookups below choose their default so that a missing row fails the test: Name and
        // Size fall back to false where true is expected, Permissions falls back to true where
        // false is expected.
        QHash<QString, bool> tinted;
        for (const ZPAttributeRowView *row : inspectPane(isLeft)->attributeRowViews())
            tinted.insert(row->label(), row->isDifferent());
        EXPECT_TRUE(tinted.value("Name")) << isLeft;
        EXPECT_TRUE(tinted.value("Size")) << isLeft;
        EXPECT_FALSE(tinted.value("Permissions", true)) << isLeft;
    }
}

TEST_F(MediaInspectPanes, a_picture_against_a_text_file_shows_the_picture_and_says_the_text_is_no_media)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString picture = tree.root() + "/shot.png";
    ASSERT_TRUE(image.save(picture));
    compare(picture, tree.write("notes.txt", "hello\n"));
    // One side with media is enough for the Media mode; the text file gets a placeholder and a
    // caption with its type alone.
    ASSERT_EQ(controller.mode(), Mode::Media);
    EXPECT_EQ(controller.visibleComparisonView(), controller.mediaHost());
    EXPECT_TRUE(mediaPane(true)->isShowingImage());
    EXPECT_EQ(mediaPane(true)->caption(), "40 \u00d7 30   \u00b7   PNG");
    EXPECT_EQ(mediaPane(false)->placeholder(), "This file is not a photo, audio, or video");
    EXPECT_EQ(mediaPane(false)->caption(), "TXT");
    EXPECT_EQ(controller.infoPanel()->title(), "Media information");
    EXPECT_EQ(infoValue("Dimensions", true), "40 \u00d7 30");
}

TEST_F(MediaInspectPanes, damaged_pictures_show_a_placeholder_with_the_reason)
{
    // Both files fail to decode, one because of its content and one because it has no bytes. The
    // pair is still presented as photos, so the footer keeps that word while each pane explains
    // its own failure.
    compare(mediaFixture("garbage.png"), mediaFixture("empty.jpg"));
    for (bool isLeft : {true, false}) {
        EXPECT_FALSE(mediaPane(isLeft)->isShowingImage()) << isLeft;
        EXPECT_EQ(mediaPane(isLeft)->placeholder(), "Could not preview this image") << isLeft;
        EXPECT_FALSE(mediaPane(isLeft)->placeholderReason().isEmpty()) << isLeft;
    }
    EXPECT_EQ(mediaPane(true)->caption(), "PNG");
    EXPECT_EQ(mediaPane(false)->placeholderReason(), "The file is empty.");
    EXPECT_EQ(controller.footerLabel(1)->text(), "Photos");
}

TEST_F(MediaInspectPanes, a_portrait_video_is_captioned_in_its_display_orientation)
{
    compare(mediaFixture("portrait.mp4"), mediaFixture("clip.mp4"));
    ASSERT_EQ(controller.mode(), Mode::Media);
    // The size is given as displayed, so the portrait clip reads taller than wide: 1080 across and
    // 1920 down.
    EXPECT_EQ(mediaPane(true)->caption(), "0:00   \u00b7   1080 \u00d7 1920   \u00b7   Video");
    EXPECT_EQ(mediaPane(false)->caption(), "0:01   \u00b7   64 \u00d7 36   \u00b7   Video");
    for (bool isLeft : {true, false}) {
        ASSERT_NE(controller.mediaHost()->player(isLeft), nullptr);
        EXPECT_TRUE(mediaPane(isLeft)->isShowingPlayer());
        // Opening a comparison must not start playback by itself.
        EXPECT_NE(controller.mediaHost()->player(isLeft)->playbackState(), QMediaPlayer::PlayingState);
        EXPECT_FALSE(mediaPane(isLeft)->playerView()->fullScreenButton()->isHidden());
    }
    EXPECT_EQ(controller.footerLabel(1)->text(), "Video");
}

TEST_F(MediaInspectPanes, players_are_dropped_when_the_comparison_changes_or_ends)
{
    compare(mediaFixture("song.mp3"), mediaFixture("tone.flac"));
    ASSERT_EQ(controller.mode(), Mode::Media);
    EXPECT_EQ(mediaPane(true)->caption(), "0:03   \u00b7   Audio");
    EXPECT_EQ(mediaPane(false)->caption(), "0:02   \u00b7   Audio");
    // QPointer turns null when the player is destroyed, which lets the test tell a deleted player
    // from one that the host has merely let go of.
    QPointer<QMediaPlayer> first = controller.mediaHost()->player(true);
    ASSERT_NE(first, nullptr);
    // Audio has no picture to enlarge, so the full screen button that videos get is hidden.
    EXPECT_TRUE(mediaPane(true)->playerView()->fullScreenButton()->isHidden());

    // A text comparison takes over the same controller. The host must give up both players at
    // once, while the object itself may be deleted a little later, hence the wait of up to two
    // seconds.
    compare(tree.write("a.txt", "a\n"), tree.write("b.txt", "b\n"));
    EXPECT_EQ(controller.mediaHost()->player(true), nullptr);
    EXPECT_EQ(controller.mediaHost()->player(false), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));

    compare(mediaFixture("song.mp3"), mediaFixture("tone.flac"));
    ASSERT_NE(controller.mediaHost()->player(false), nullptr);
    // The second way out is the empty state, with no new comparison to replace the players, and
    // the pane must drop its player view too.
    controller.presentEmptyState();
    EXPECT_EQ(controller.mediaHost()->player(true), nullptr);
    EXPECT_EQ(controller.mediaHost()->player(false), nullptr);
    EXPECT_FALSE(mediaPane(true)->isShowingPlayer());
}

} // namespace
