/*
 * Checks the byte-by-byte comparison that follows the size-only folder comparison. The
 * parameterized part writes two files and asks whether their contents match, with differences
 * placed around piece boundaries. The rest first builds a folder result, in which equal sizes
 * count as identical, and then lets the content pass correct that same result in place, unless a
 * stop flag is raised.
 */
#include "ZPFolderTestSupport.h"

#include "foldercompare/ZPFileContentComparer.h"
#include "support/ZPTempTree.h"

#include <gtest/gtest.h>

namespace {

// 1 << 20 is 1,048,576 bytes; the cases below place their differing bytes by multiples of it.
constexpr qsizetype kPiece = 1 << 20;

struct ContentCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    QByteArray left;
    QByteArray right;
    bool same;
};

class SameContentsTest : public ::testing::TestWithParam<ContentCase>
{
};

TEST_P(SameContentsTest, compares_the_bytes)
{
    ZPTempTree tree;
    const QString left = tree.write(QStringLiteral("l"), GetParam().left);
    const QString right = tree.write(QStringLiteral("r"), GetParam().right);
    // The expected value is wrapped in an optional so that "no answer" fails the test even where
    // false is expected.
    EXPECT_EQ(ZPFileContentComparer::sameContents(left, right), std::optional<bool>(GetParam().same));
}

QByteArray withByteChanged(QByteArray bytes, qsizetype index)
{
    // Flipping the lowest bit always gives another byte; the array was passed by value, so the
    // caller's copy keeps its contents.
    bytes[index] = char(bytes[index] ^ 1);
    return bytes;
}

// 2,097,169 bytes: two full pieces and a short third one, whose last index is 2 * kPiece + 16.
const QByteArray kTwoPieces(2 * kPiece + 17, 'z');

INSTANTIATE_TEST_SUITE_P(
    Pairs, SameContentsTest,
    ::testing::Values(ContentCase{"empty_files", QByteArray(), QByteArray(), true},
                      ContentCase{"same_bytes_over_several_pieces", kTwoPieces, kTwoPieces, true},
                      ContentCase{"last_byte_differs", kTwoPieces, withByteChanged(kTwoPieces, 2 * kPiece + 16), false},
                      ContentCase{"first_byte_of_the_second_piece_differs", kTwoPieces,
                                  withByteChanged(kTwoPieces, kPiece), false},
                      ContentCase{"same_size_different_text", QByteArray("abc"), QByteArray("abd"), false}),
    [](const ::testing::TestParamInfo<ContentCase> &info) { return std::string(info.param.name); });

TEST(SameContents, a_missing_file_gives_no_answer)
{
    ZPTempTree tree;
    const QString left = tree.write(QStringLiteral("l"), "abc");
    // An unreadable side must not be reported as a difference, so the result is empty rather than
    // false.
    EXPECT_EQ(ZPFileContentComparer::sameContents(left, tree.path(QStringLiteral("gone"))), std::nullopt);
}

TEST(CompareContents, equal_sizes_with_other_bytes_become_different_and_roll_up)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("left/docs/a.txt"), "abc");
    tree.write(QStringLiteral("right/docs/a.txt"), "xyz");
    tree.write(QStringLiteral("left/same.txt"), "same");
    tree.write(QStringLiteral("right/same.txt"), "same");
    tree.write(QStringLiteral("left/empty"), "");
    tree.write(QStringLiteral("right/empty"), "");
    ZPFolderCompareResult result = folders::compare(tree.path(QStringLiteral("left")),
                                                    tree.path(QStringLiteral("right")));
    // All three pairs have equal sizes, so docs/a.txt still counts as identical here although its
    // bytes differ.
    ASSERT_EQ(result.identicalCount, 3);
    ZPFileContentComparer::compareContents(result);
    EXPECT_EQ(result.identicalCount, 2);
    EXPECT_EQ(result.differentCount, 1);
    // The file moves from one count to the other; the total stays 3.
    EXPECT_EQ(result.totalCount, 3);
    EXPECT_EQ(folders::statusOf(result, QStringLiteral("docs/a.txt")), ZPFolderStatus::Different);
    EXPECT_EQ(folders::statusOf(result, QStringLiteral("docs")), ZPFolderStatus::Different);
    EXPECT_EQ(folders::statusOf(result, QStringLiteral("same.txt")), ZPFolderStatus::Identical);
}

TEST(CompareContents, a_raised_stop_flag_reads_nothing)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("left/a.txt"), "abc");
    tree.write(QStringLiteral("right/a.txt"), "xyz");
    ZPFolderCompareResult result = folders::compare(tree.path(QStringLiteral("left")),
                                                    tree.path(QStringLiteral("right")));
    const std::atomic_bool stop{true};
    ZPFileContentComparer::compareContents(result, &stop);
    // The pair abc and xyz would become different if it were read, so an unchanged count shows the
    // pass did nothing.
    EXPECT_EQ(result.identicalCount, 1);
}

} // namespace
