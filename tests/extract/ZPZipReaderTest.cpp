/*
 * Builds small ZIP containers in memory and checks which entries a walk over them delivers, in
 * what order and with what bytes. Some tests collect the entries straight from the reader, others
 * write the container to a temporary tree and ask for entries by file URL. The built containers
 * end after their local entries, so the reader has to find its way from one local header to the
 * next. The inflate tests call the decompressor directly, where a missing value means failure and
 * an empty one is a valid result.
 */
#include "extract/ZPDocumentText.h"
#include "extract/ZPZipReader.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"
#include "support/ZPZipBuilder.h"

#include <gtest/gtest.h>

namespace {

// One entry as the callback received it. Missing data means the bytes could not be produced, which
// is not the same as the empty array a directory entry brings.
struct Delivered {
    QString name;
    std::optional<QByteArray> data;
};

QList<Delivered> walk(const QByteArray &container)
{
    QList<Delivered> delivered;
    ZPZipReader::enumerateData(container, [&](const QString &name, const std::optional<QByteArray> &data) {
        // Returning true lets the walk go on, so the list ends where the reader itself stops.
        delivered.append({name, data});
        return true;
    });
    return delivered;
}

QUrl fixture(const char *name)
{
    return QUrl::fromLocalFile(QStringLiteral(ZP_TEST_DATA_DIR "/") + QLatin1String(name));
}

} // namespace

TEST(ZPZipReader, short_or_foreign_data_delivers_nothing)
{
    EXPECT_TRUE(walk(QByteArray("PK\x03\x04", 4)).isEmpty());
    // Long enough for a header, but without the signature that opens one.
    EXPECT_TRUE(walk(QByteArray(40, 'x')).isEmpty());
    const QByteArray real = ZPZipBuilder().addStored("a.txt", "hello").localHeadersOnly();
    // A local header has 30 fixed bytes before the name, so 29 bytes carry the signature but not a
    // whole header.
    EXPECT_TRUE(walk(real.left(29)).isEmpty());
    EXPECT_EQ(walk(real).size(), 1);
}

TEST(ZPZipReader, stored_deflated_and_directory_entries_in_file_order)
{
    const QByteArray container = ZPZipBuilder()
                                     .addStored("folder/", QByteArray())
                                     .addDeflated("folder/text.xml", QByteArray(5000, 'a'))
                                     .addStored("plain.txt", "plain bytes")
                                     .localHeadersOnly();
    const QList<Delivered> delivered = walk(container);
    ASSERT_EQ(delivered.size(), 3);
    EXPECT_EQ(delivered[0].name, "folder/");
    // An empty array has to be present here: a missing value would compare unequal and fail.
    EXPECT_EQ(delivered[0].data, QByteArray());
    EXPECT_EQ(delivered[1].data, QByteArray(5000, 'a'));
    EXPECT_EQ(delivered[2].data, QByteArray("plain bytes"));
}

TEST(ZPZipReader, unknown_method_is_delivered_without_data)
{
    ZPTempTree tree;
    const QString path = tree.write(QStringLiteral("odd.zip"),
                                    ZPZipBuilder()
                                        .add({"odd.bin", "xxxx", 12, 0, 4, 0})
                                        .addStored("after.txt", "after")
                                        .localHeadersOnly());
    // Walked directly, the entry still appears by name, so a caller can tell "present but
    // unreadable" from "absent". Through the URL functions below that difference is gone.
    const QList<Delivered> delivered = walk(ZPZipBuilder().add({"odd.bin", "xxxx", 12, 0, 4, 0}).localHeadersOnly());
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_FALSE(delivered[0].data.has_value());
    const QUrl url = QUrl::fromLocalFile(path);
    EXPECT_FALSE(ZPDocumentText::zipEntryDataFromURL(url, {QStringLiteral("odd.bin")}).has_value());
    // The filter accepts both names, yet the result holds one item: an entry without data is left
    // out, and the walk still reaches the one after it.
    EXPECT_EQ(ZPDocumentText::zipEntriesFromURL(url, [](const QString &) { return true; }),
              QList<QByteArray>{QByteArray("after")});
}

TEST(ZPZipReader, first_entry_of_a_name_wins_and_the_walk_stops_there)
{
    ZPTempTree tree;
    const QString path = tree.write(QStringLiteral("twice.zip"), ZPZipBuilder()
                                                                     .addStored("b.txt", "b")
                                                                     .addDeflated("a.txt", "first")
                                                                     .addStored("a.txt", "second")
                                                                     .localHeadersOnly());
    const QUrl url = QUrl::fromLocalFile(path);
    // The name "x" matches nothing and does no harm. Of the two entries called a.txt the earlier
    // one is returned, although it is compressed and the later one is stored.
    EXPECT_EQ(ZPDocumentText::zipEntryDataFromURL(url, {QStringLiteral("x"), QStringLiteral("a.txt")}),
              QByteArray("first"));
    EXPECT_FALSE(ZPDocumentText::zipEntryDataFromURL(url, {QStringLiteral("missing")}).has_value());
}

TEST(ZPZipReader, word_document_xml_is_found_in_a_real_document)
{
    const std::optional<QByteArray> xml =
        ZPDocumentText::zipEntryDataFromURL(fixture("sample.docx"), {QStringLiteral("word/document.xml")});
    ASSERT_TRUE(xml.has_value());
    EXPECT_TRUE(xml->contains("<w:document"));
    EXPECT_TRUE(xml->contains("Quarterly Report"));
}

// With a data descriptor the sizes follow the data instead of standing in the local header, so the
// reader needs the next header to know where the data ends. The first entry is closed by the
// header of two.txt. The last one has no header after it, so it is not delivered, and two entries
// remain out of three.
TEST(ZPZipReader, data_descriptor_entries_end_at_the_next_header)
{
    const QByteArray container = ZPZipBuilder()
                                     .addDeflatedWithDescriptor("one.xml", "first entry text")
                                     .addStored("two.txt", "second")
                                     .addDeflatedWithDescriptor("last.xml", "never found")
                                     .localHeadersOnly();
    const QList<Delivered> delivered = walk(container);
    ASSERT_EQ(delivered.size(), 2);
    EXPECT_EQ(delivered[0].data, QByteArray("first entry text"));
    EXPECT_EQ(delivered[1].data, QByteArray("second"));
}

TEST(ZPZipReader, names_that_are_not_utf8_read_as_latin1)
{
    // The byte E9 opens a three-byte UTF-8 sequence, but a full stop follows, so the name is not
    // valid UTF-8. Read as Latin-1 the same byte is U+00E9.
    const QList<Delivered> delivered = walk(ZPZipBuilder().addStored("caf\xE9.txt", "x").localHeadersOnly());
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered[0].name, QStringLiteral("caf\u00E9.txt"));
}

TEST(ZPZipReader, a_size_past_the_end_stops_the_walk_after_earlier_entries)
{
    QByteArray container = ZPZipBuilder().addStored("ok.txt", "ok").add({"big.bin", "abc", 0, 0, 3, 0}).localHeadersOnly();
    // Counting back from the end skips 3 bytes of data, 7 of name and 12 of header, which lands on
    // offset 18 of the 30-byte header, the low byte of the compressed size. The size becomes at
    // least 255 while 3 bytes remain.
    container[container.size() - 3 - 7 - 12] = char(0xFF);  // compressed size of big.bin: far past the end
    const QList<Delivered> delivered = walk(container);
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered[0].name, "ok.txt");
}

TEST(ZPZipInflate, empty_input_gives_empty_output)
{
    EXPECT_EQ(ZPZipReader::inflate(QByteArray(), 0), QByteArray());
}

// The expected size is no more than a hint. The text has 20000 bytes, and hints of 0, 7 and
// 4294967295 must neither cut the output nor make the call fail.
TEST(ZPZipInflate, unknown_or_lying_expected_sizes_still_inflate)
{
    const QByteArray text = QByteArray("some text ").repeated(2000);
    const QByteArray compressed = ZPZipBuilder::deflated(text);
    EXPECT_EQ(ZPZipReader::inflate(compressed, 0), text);
    EXPECT_EQ(ZPZipReader::inflate(compressed, 7), text);
    EXPECT_EQ(ZPZipReader::inflate(compressed, 0xFFFFFFFFu), text);
}

TEST(ZPZipInflate, a_stream_cut_short_gives_nothing)
{
    const QByteArray compressed = ZPZipBuilder::deflated(QByteArray("abcdefgh").repeated(500));
    EXPECT_FALSE(ZPZipReader::inflate(compressed.left(compressed.size() / 2), 0).has_value());
    // The first three bits are all set, which marks a final block of the reserved type, so the
    // stream is invalid from its start.
    EXPECT_FALSE(ZPZipReader::inflate(QByteArray("\xFF\xFF\xFF\xFF", 4), 0).has_value());
}

TEST(ZPZipInflate, output_stops_at_the_memory_bound_for_one_entry)
{
    // 256 shifted left by 20 is 268435456 bytes. Output of exactly this size is accepted and one
    // byte more is refused as a whole, not cut to fit.
    constexpr qsizetype kBound = qsizetype(256) << 20;
    const QByteArray atBound = ZPZipBuilder::deflatedZeros(kBound);
    const std::optional<QByteArray> inflated = ZPZipReader::inflate(atBound, 0);
    ASSERT_TRUE(inflated.has_value());
    EXPECT_EQ(inflated->size(), kBound);
    const QByteArray pastBound = ZPZipBuilder::deflatedZeros(kBound + 1);
    EXPECT_FALSE(ZPZipReader::inflate(pastBound, 0xFFFFFFFFu).has_value());
}
