/*
 * Checks the digests of ZPDuplicateEngine on real files in a temporary tree. The content digest
 * need not cover the whole of a large file, while the full one must equal the plain SHA-256 of the
 * bytes. Callers pass the size seen at listing, and a file that has since changed size or is no
 * longer a regular file must give no digest. The OfListedFile calls also give a reason, which is
 * compared word for word.
 */
#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/ZPSha256.h"
#include "support/ZPTempTree.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The index / 97 term shifts the sequence by one every 97 bytes, since index * 31 alone, cut to a
// char, would repeat every 256 bytes. Byte 97 is 97 * 31 + 1 = 3008, which leaves 192 in the low
// eight bits.
QByteArray bytesOfSize(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype index = 0; index < size; ++index)
        bytes[index] = char(index * 31 + index / 97);
    return bytes;
}

} // namespace

struct ListedSizeCase {
    const char *name;
    qsizetype actualSize;
    qint64 listedDelta;  // listed size minus actual size
};

void PrintTo(const ListedSizeCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class ContentDigestListedSize : public ::testing::TestWithParam<ListedSizeCase> {};

TEST_P(ContentDigestListedSize, a_file_whose_size_changed_since_listing_has_no_digest)
{
    ZPTempTree tree;
    const QString path = tree.write(QStringLiteral("f.bin"), bytesOfSize(GetParam().actualSize));
    // The sum is made in signed numbers before the cast, so a delta of -1 gives 999 for a
    // 1000-byte file, which then looks as if it grew by one byte.
    const quint64 listed = quint64(GetParam().actualSize + GetParam().listedDelta);
    EXPECT_EQ(ZPDuplicateEngine::contentDigestAtPath(path, listed), std::nullopt);
    EXPECT_EQ(ZPDuplicateEngine::fullSHA256AtPath(path, listed), std::nullopt);
    QString reason;
    EXPECT_EQ(ZPDuplicateEngine::contentDigestOfListedFile(QFile::encodeName(path), listed, &reason), std::nullopt);
    EXPECT_EQ(reason, QStringLiteral("changed size while it was read"));
}

// 1000 and 600'000 lie on either side of the 524'288-byte limit for small files, so a change of a
// single byte is tried on both kinds.
INSTANTIATE_TEST_SUITE_P(Cases, ContentDigestListedSize,
                         ::testing::Values(ListedSizeCase{"small_file_grew", 1000, -1},
                                           ListedSizeCase{"small_file_shrank", 1000, 1},
                                           ListedSizeCase{"large_file_grew", 600'000, -1},
                                           ListedSizeCase{"large_file_shrank", 600'000, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ContentDigest, small_files_are_complete_large_files_are_not)
{
    ZPTempTree tree;
    const QString small = tree.write(QStringLiteral("small"), bytesOfSize(524'288));
    const QString large = tree.write(QStringLiteral("large"), bytesOfSize(524'289));
    // The flag starts false and the first call leaves it true, so both calls have to write it for
    // the checks to pass.
    bool isComplete = false;
    EXPECT_TRUE(ZPDuplicateEngine::contentDigestAtPath(small, 524'288, &isComplete).has_value());
    EXPECT_TRUE(isComplete);
    EXPECT_TRUE(ZPDuplicateEngine::contentDigestAtPath(large, 524'289, &isComplete).has_value());
    EXPECT_FALSE(isComplete);
}

TEST(ContentDigest, full_digest_is_the_plain_sha256_of_the_content)
{
    ZPTempTree tree;
    // The 17 bytes past 9 MiB make reads in chunks of a larger power of two end with a partial
    // chunk, which must be hashed as well.
    const QByteArray content = bytesOfSize(9 * 1024 * 1024 + 17);
    const QString path = tree.write(QStringLiteral("f.bin"), content);
    EXPECT_EQ(ZPDuplicateEngine::fullSHA256AtPath(path, quint64(content.size())),
              QCryptographicHash::hash(content, QCryptographicHash::Sha256));
}

TEST(ContentDigest, missing_file_and_fifo_have_no_digest)
{
    ZPTempTree tree;
    EXPECT_EQ(ZPDuplicateEngine::contentDigestAtPath(tree.path(QStringLiteral("none")), 10), std::nullopt);
    const QString fifo = tree.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ZPDuplicateEngine::contentDigestAtPath(fifo, 10), std::nullopt);
    EXPECT_EQ(ZPDuplicateEngine::fullSHA256AtPath(fifo, 10), std::nullopt);
}

// A listed file is opened without following a link (and a small one without
// a status call): whatever took its place since it was listed is turned down,
// never read through a link and never waited on.
TEST(ContentDigest, a_listed_file_replaced_by_a_link_fifo_or_folder_has_no_digest)
{
    for (const qsizetype size : {qsizetype(5000), qsizetype(600'000)}) {
        SCOPED_TRACE(size);
        ZPTempTree tree;
        const QByteArray content = bytesOfSize(size);
        const QString original = tree.write(QStringLiteral("f.bin"), content);
        EXPECT_EQ(ZPDuplicateEngine::contentDigestOfListedFile(QFile::encodeName(original), quint64(size), nullptr),
                  ZPDuplicateEngine::contentDigestAtPath(original, quint64(size)));
        EXPECT_EQ(ZPDuplicateEngine::fullSHA256OfListedFile(QFile::encodeName(original), quint64(size), nullptr),
                  ZPDuplicateEngine::fullSHA256AtPath(original, quint64(size)));

        const QString fifo = tree.path(QStringLiteral("pipe"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The link leads to a file with the right size and content, so only the refusal to follow
        // it can bring the nullopt.
        const QString replacements[] = {tree.symlink(QStringLiteral("link"), original), fifo,
                                        tree.makeFolder(QStringLiteral("folder"))};
        for (const QString &path : replacements) {
            SCOPED_TRACE(path.toStdString());
            QString reason;
            EXPECT_EQ(ZPDuplicateEngine::contentDigestOfListedFile(QFile::encodeName(path), quint64(size), &reason),
                      std::nullopt);
            EXPECT_EQ(reason, QStringLiteral("is no longer a regular file"));
            EXPECT_EQ(ZPDuplicateEngine::fullSHA256OfListedFile(QFile::encodeName(path), quint64(size), &reason),
                      std::nullopt);
            EXPECT_EQ(reason, QStringLiteral("is no longer a regular file"));
        }
    }
}

TEST(ContentDigest, feeding_stops_short_of_a_shorter_file)
{
    ZPTempTree tree;
    const QString path = tree.write(QStringLiteral("f.bin"), bytesOfSize(100));
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    ZPSha256 nothing;
    EXPECT_TRUE(ZPDuplicateEngine::updateSHA256(nothing, descriptor, 0));
    // The file holds 100 bytes, so a request for 101 meets its end and must report failure.
    ZPSha256 tooMuch;
    EXPECT_FALSE(ZPDuplicateEngine::updateSHA256(tooMuch, descriptor, 101));
    ::close(descriptor);
}

TEST(ContentDigest, hex_form_is_two_lower_case_digits_per_byte)
{
    // The length 3 is needed because the text starts with a zero byte, where a constructor without
    // a length would stop. 0x0F becomes 0f, so leading zeros are kept.
    EXPECT_EQ(ZPDuplicateEngine::hexFromDigest(QByteArray("\x00\xAB\x0F", 3)), QStringLiteral("00ab0f"));
    EXPECT_EQ(ZPDuplicateEngine::hexFromDigest(QByteArray()), QString());
}
