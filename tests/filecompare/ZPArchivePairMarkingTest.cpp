/*
 * Checks how two sides of a comparison are marked and captioned, using plain values and no window.
 * Archive listings are paired by entry name and each entry gets a mark, attribute rows are paired
 * by label and each row gets a flag, and media facts are turned into caption text. The first two
 * run from tables in which each case has its own name, which is printed when a check fails.
 */
#include "filecompare/ZPArchivePairMarking.h"
#include "filecompare/ZPInspectSide.h"
#include "filecompare/ZPMediaCaption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Mark = ZPEntryMark;

// Sizes matter for files, so each caller gives one. The last member set to false is what keeps the
// entry from counting as a folder.
ZPArchiveEntry file(const char *name, quint64 size)
{
    return {QString::fromUtf8(name), size, false};
}

ZPArchiveEntry folder(const char *name)
{
    return {QString::fromUtf8(name), 0, true};
}

// Expected marks stand in the order of the entries on their own side, one for each entry. The
// count belongs to the pair as a whole, not to one side.
struct MarkingCase {
    const char *name;
    QList<ZPArchiveEntry> left;
    QList<ZPArchiveEntry> right;
    QList<Mark> leftMarks;
    QList<Mark> rightMarks;
    qsizetype differing;
};

// A name that differs on both sides adds one to the count, not two: x with sizes 3 and 4 is marked
// on the left and on the right but counted once. Names found on one side add one each, so l on the
// left and r on the right give 2.
TEST(ArchivePairMarking, marks_one_sided_entries_and_different_sizes_and_counts_each_name_once)
{
    // Before names are compared a folder's trailing slash is dropped, so "d/" and "d" meet, and
    // their sizes 0 and 99 are ignored. A folder against a file of that name gets SizeDiffers even
    // though both sizes are 0. With x listed twice on the left, both copies are held against the
    // one x on the right: size 1 matches, size 2 does not, and the count is 1.
    const QList<MarkingCase> cases{
        {"identical", {folder("a/"), file("a/x", 3)}, {folder("a/"), file("a/x", 3)}, {Mark::Same, Mark::Same},
         {Mark::Same, Mark::Same}, 0},
        {"size differs", {file("x", 3)}, {file("x", 4)}, {Mark::SizeDiffers}, {Mark::SizeDiffers}, 1},
        {"one side only, both ways", {file("x", 1), file("l", 1)}, {file("r", 1), file("x", 1)},
         {Mark::Same, Mark::OneSideOnly}, {Mark::OneSideOnly, Mark::Same}, 2},
        {"folders match with or without a slash, and never by size", {folder("d/")}, {{QStringLiteral("d"), 99, true}},
         {Mark::Same}, {Mark::Same}, 0},
        {"a folder against a file of the same name", {folder("d/")}, {file("d", 0)}, {Mark::SizeDiffers},
         {Mark::SizeDiffers}, 1},
        {"names differ in case", {file("Read.me", 1)}, {file("read.me", 1)}, {Mark::OneSideOnly}, {Mark::OneSideOnly}, 2},
        {"a duplicate name is compared like the first", {file("x", 1), file("x", 2)}, {file("x", 1)},
         {Mark::Same, Mark::SizeDiffers}, {Mark::Same}, 1},
        {"one empty archive", {}, {file("x", 1)}, {}, {Mark::OneSideOnly}, 1},
    };
    for (const MarkingCase &testCase : cases) {
        const ZPArchivePairMarking marking = ZPArchivePairMarking::markEntries(testCase.left, testCase.right);
        EXPECT_EQ(marking.left, testCase.leftMarks) << testCase.name;
        EXPECT_EQ(marking.right, testCase.rightMarks) << testCase.name;
        EXPECT_EQ(marking.differingCount, testCase.differing) << testCase.name;
    }
}

struct TintCase {
    const char *name;
    QList<ZPFileAttributeRow> rows;
    QList<ZPFileAttributeRow> other;
    QList<bool> differing;
};

// The result has one flag for each row of the first list, found by looking up its label in the
// second. A label missing there counts as a dash, so a dash is not tinted against it but a real
// value is. If the other side has no rows at all, nothing is tinted.
TEST(InspectAttributeTint, tints_rows_whose_values_differ_from_the_other_sides)
{
    const auto row = [](const char *label, const char *value) {
        return ZPFileAttributeRow{QString::fromUtf8(label), QString::fromUtf8(value)};
    };
    const QList<TintCase> cases{
        {"equal and different values", {row("Size", "3 B"), row("Kind", "File")},
         {row("Size", "4 B"), row("Kind", "File")}, {true, false}},
        {"case and white space do not count", {row("Owner", " Alice ")}, {row("Owner", "alice")}, {false}},
        {"a dash against a missing label is not different", {row("Link", "\u2014")}, {row("Size", "3 B")}, {false}},
        {"a value against a missing label is different", {row("Link", "/tmp/x")}, {row("Size", "3 B")}, {true}},
        {"nothing is tinted against no rows", {row("Size", "3 B")}, {}, {false}},
    };
    for (const TintCase &testCase : cases)
        EXPECT_EQ(ZPInspectSide::differingRows(testCase.rows, testCase.other), testCase.differing) << testCase.name;
}

TEST(MediaCaption, durations_and_captions_read_as_the_panes_show_them)
{
    // Minutes are not padded but seconds are, and hours appear once they are needed: 725 seconds
    // is 12 times 60 plus 5, and 7200 gives three parts. Values that are negative or not finite
    // become a dash.
    EXPECT_EQ(ZPMediaCaption::formatDuration(65.4), "1:05");
    EXPECT_EQ(ZPMediaCaption::formatDuration(7.0), "0:07");
    EXPECT_EQ(ZPMediaCaption::formatDuration(725), "12:05");
    EXPECT_EQ(ZPMediaCaption::formatDuration(7200), "2:00:00");
    EXPECT_EQ(ZPMediaCaption::formatDuration(-1), "\u2014");
    EXPECT_EQ(ZPMediaCaption::formatDuration(std::nan("")), "\u2014");
    EXPECT_EQ(ZPMediaCaption::formatDuration(std::numeric_limits<double>::infinity()), "\u2014");

    EXPECT_EQ(ZPMediaCaption::imageCaption(QSize(1920, 1080), "PNG"), "1920 \u00d7 1080   \u00b7   PNG");
    // A width of 0 makes the size unusable, so it is dropped together with its separator.
    EXPECT_EQ(ZPMediaCaption::imageCaption(QSize(0, 10), "Image"), "Image");
    const QList<ZPFileAttributeRow> rows{{"Duration", "2:00:00"}, {"Dimensions", "1080 \u00d7 1920"}};
    EXPECT_EQ(ZPMediaCaption::avCaption(rows, true), "2:00:00   \u00b7   1080 \u00d7 1920   \u00b7   Video");
    // The same rows give no dimensions when the flag says audio. Without a duration row a dash
    // takes its place, while missing dimensions are simply left out.
    EXPECT_EQ(ZPMediaCaption::avCaption(rows, false), "2:00:00   \u00b7   Audio");
    EXPECT_EQ(ZPMediaCaption::avCaption({}, true), "\u2014   \u00b7   Video");
    EXPECT_EQ(ZPMediaCaption::extensionCaption(QUrl::fromLocalFile("/tmp/notes.txt")), "TXT");
    EXPECT_EQ(ZPMediaCaption::extensionCaption(QUrl::fromLocalFile("/tmp/README")), "");
}

} // namespace
