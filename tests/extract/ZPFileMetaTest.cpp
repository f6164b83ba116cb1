/*
 * Checks the facts gathered about a file: size, dates, encoding, line count and SHA-256 digest.
 * Two flags on the main call switch on the costly parts, the digest first and the text facts
 * second, and the tests compare results with and without them. The digest tests cover empty,
 * missing, large and failing files, so that a digest stands for the complete content or is absent.
 */
#include "extract/ZPFileMeta.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(ZPFileMeta, line_counts)
{
    EXPECT_EQ(ZPFileMeta::lineCountOf(QString()), 0);
    EXPECT_EQ(ZPFileMeta::lineCountOf(QStringLiteral("a")), 1);
    EXPECT_EQ(ZPFileMeta::lineCountOf(QStringLiteral("a\n")), 1);
    // A newline ends a line and does not start another, so a lone newline is one line, and
    // "a\nb\nc" counts 3 with or without a final newline.
    EXPECT_EQ(ZPFileMeta::lineCountOf(QStringLiteral("\n")), 1);
    EXPECT_EQ(ZPFileMeta::lineCountOf(QStringLiteral("a\nb\nc\n")), 3);
    EXPECT_EQ(ZPFileMeta::lineCountOf(QStringLiteral("a\nb\nc")), 3);
}

TEST(ZPFileMeta, folder_has_no_text_and_no_digest)
{
    ZPTempTree tree;
    // Both flags are on, yet a folder keeps the dash as its encoding name and gets no digest.
    const ZPFileMeta meta = ZPFileMeta::metaForURL(QUrl::fromLocalFile(tree.makeFolder("box")), true, true);
    EXPECT_TRUE(meta.isDirectory);
    EXPECT_EQ(meta.displayName, QStringLiteral("box"));
    EXPECT_EQ(meta.encodingName, QStringLiteral("\u2014"));
    EXPECT_FALSE(meta.sha256.has_value());
}

TEST(ZPFileMeta, text_file_facts)
{
    ZPTempTree tree;
    const QUrl url = QUrl::fromLocalFile(tree.write("three.txt", "one\r\ntwo\nthree\n"));
    const ZPFileMeta cheap = ZPFileMeta::metaForURL(url, false, false);
    // The sum is 5 bytes for "one\r\n", 4 for "two\n" and 6 for "three\n".
    EXPECT_EQ(cheap.fileSize, 15u);
    EXPECT_TRUE(cheap.modifiedDate.has_value());
    // The dash means that the text was not examined, so it must not be read as an encoding.
    EXPECT_EQ(cheap.encodingName, QStringLiteral("\u2014"));
    EXPECT_FALSE(cheap.sha256.has_value());
    const ZPFileMeta full = ZPFileMeta::metaForURL(url, true, true);
    EXPECT_EQ(full.encodingName, QStringLiteral("UTF-8"));
    // The "\r\n" pair counts as one line end.
    EXPECT_EQ(full.lineCount, 3);
    EXPECT_FALSE(full.isBinary);
    EXPECT_EQ(full.sha256, QStringLiteral("737cacfd55bc153855c76808d5ca28da6a8e36118f5b48bb7b6105a457cca25c"));
}

TEST(ZPFileMeta, binary_and_unreadable_documents)
{
    ZPTempTree tree;
    const ZPFileMeta binary =
        ZPFileMeta::metaForURL(QUrl::fromLocalFile(tree.write("blob.bin", QByteArray(100, '\0') + "\xFF")), false, true);
    EXPECT_TRUE(binary.isBinary);
    EXPECT_EQ(binary.encodingName, QStringLiteral("Binary"));
    const ZPFileMeta empty = ZPFileMeta::metaForURL(QUrl::fromLocalFile(tree.write("empty.txt", "")), false, true);
    // An empty file is text, not binary, and has no lines.
    EXPECT_EQ(empty.encodingName, QStringLiteral("UTF-8"));
    EXPECT_EQ(empty.lineCount, 0);
}

TEST(ZPFileMetaDigest, empty_file_and_missing_file)
{
    ZPTempTree tree;
    // This is the digest of zero bytes. An empty file therefore has a digest, while the missing
    // file below has none.
    EXPECT_EQ(ZPFileMeta::sha256AtURL(QUrl::fromLocalFile(tree.write("empty", ""))),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_FALSE(ZPFileMeta::sha256AtURL(QUrl::fromLocalFile(tree.path("missing"))).has_value());
}

TEST(ZPFileMetaDigest, digest_spans_many_read_blocks)
{
    ZPTempTree tree;
    // The extra 17 bytes leave a partial block at the end of any power-of-two block size above
    // one, so a reader that loses or pads its last block gives another digest.
    const QUrl url = QUrl::fromLocalFile(tree.write("big", QByteArray(65536 * 3 + 17, 'z')));
    // sha256 of 196,625 "z" bytes, from sha256sum.
    EXPECT_EQ(ZPFileMeta::sha256AtURL(url), QStringLiteral("f2c499ed72ef6c1e1edbb81011979ff4fa147051d9b6c0a8ad86e96a1a7442a3"));
}

// A read that fails gives no digest rather than the digest of what was read.
TEST(ZPFileMetaDigest, a_failing_read_gives_no_digest)
{
    // This file opens, but reading from its start fails because address zero is not mapped. If it
    // cannot even be opened, the digest would be absent for another reason, so the test is
    // skipped.
    QFile memory(QStringLiteral("/proc/self/mem"));
    if (!memory.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    EXPECT_FALSE(ZPFileMeta::sha256AtURL(QUrl::fromLocalFile(QStringLiteral("/proc/self/mem"))).has_value());
}
