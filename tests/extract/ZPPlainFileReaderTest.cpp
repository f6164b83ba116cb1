/*
 * Pins down how a file of unknown encoding becomes text: which byte order marks are honoured, when
 * UTF-8 gives way to ISO-8859-1, and when the content counts as binary and gives no text. The
 * helpers at the top make byte patterns that sit on either side of those decisions. The file
 * reader, the binary test and the line break normalisation are checked separately, so a failure
 * shows which step changed.
 */
#include "extract/ZPDocumentText.h"

#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Takes ints so that values above 0x7F and zero bytes can be listed directly; a string literal
// would end at the first zero.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

// 4,096 bytes, none valid as UTF-8 (0xFF), with the given number of zero
// bytes (at most 682), one in every six bytes after the first.
QByteArray withZeroBytes(int zeroCount)
{
    QByteArray bytes(4096, 'a');
    bytes[0] = char(0xFF);
    for (int index = 0; index < zeroCount; ++index)
        bytes[1 + index * 6] = '\0';
    return bytes;
}

// A raw zlib stream of 200 KB of varied text: few zero bytes, far fewer than
// one in eight, but some among the first thousands.
QByteArray compressedText()
{
    QByteArray text;
    for (int line = 0; line < 10000; ++line)
        text += "line " + QByteArray::number(line * 7919 % 10007) + " of the log\n";
    // qCompress puts a four-byte big-endian length before the zlib stream. For about 200 KB that
    // length starts with a zero byte, which would settle the binary test at once, so it is cut off
    // and the stream itself has to be judged.
    return qCompress(text).sliced(4);
}

// 8,000 bytes of ISO-8859-1 text, then a zero byte.
QByteArray zeroBytePastTheProbe()
{
    // The zero byte lands at index 8000, the first one outside the probe. 0xE9 followed by 'a' is
    // not valid UTF-8, which forces ISO-8859-1.
    QByteArray bytes(8000, 'a');
    bytes[0] = char(0xE9);
    return bytes + QByteArray(1, '\0');
}

// UTF-16 text of several lines, little-endian with its mark.
QByteArray utf16Text()
{
    const QString text = QStringLiteral("first line\nsecond line, caf\u00e9\n");
    // utf16() gives the units in the machine's own byte order, so the FF FE mark fits on
    // little-endian machines. A unit takes two bytes, hence the doubled size.
    return bytesOf({0xFF, 0xFE}) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// No value in text means that the file is declined, while QString() means that it was read and is
// empty. The kind is compared as well, so a case also fixes whether a declined file reports one.
struct DecodeCase {
    const char *name;
    const char *fileName;
    QByteArray bytes;
    std::optional<QString> text;
    QString kind;  // empty: none reported
};

// GoogleTest finds this by the type's namespace and prints the name instead of the whole
// parameter, which can hold thousands of bytes.
void PrintTo(const DecodeCase &testCase, std::ostream *out) { *out << testCase.name; }

class ZPPlainFileReader : public ::testing::TestWithParam<DecodeCase> {};

} // namespace

TEST_P(ZPPlainFileReader, decodes_by_mark_encoding_and_binary_test)
{
    const DecodeCase &testCase = GetParam();
    ZPTempTree tree;
    const QString path = tree.write(QString::fromUtf8(testCase.fileName), testCase.bytes);
    QString kind;
    const std::optional<QString> text = ZPDocumentText::decodedPlainFileAtURL(QUrl::fromLocalFile(path), &kind);
    EXPECT_EQ(text, testCase.text);
    EXPECT_EQ(kind, testCase.kind);
}

// Declined files differ in their kind: invalid UTF-8 after a UTF-8 mark still reports UTF-8, a
// binary file reports nothing. One zero byte is enough to be binary, yet report.pdf is decoded
// with 600 of them, so the file name can lift that test. Literals with zero bytes carry an
// explicit length, and the UTF-8 mark is split from "a" because that letter would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPPlainFileReader,
    ::testing::Values(
        DecodeCase{"empty_file", "empty.txt", {}, QString(), QString()},
        DecodeCase{"utf8", "a.txt", "gr\xc3\xbc\xc3\x9f\n", QStringLiteral("grüß\n"), QStringLiteral("UTF-8")},
        DecodeCase{"utf8_with_byte_order_mark", "bom.txt", "\xef\xbb\xbfhi", QStringLiteral("hi"), QStringLiteral("UTF-8")},
        DecodeCase{"byte_order_mark_then_invalid_utf8", "bad.txt", "\xef\xbb\xbf\xff\xfe", std::nullopt, QStringLiteral("UTF-8")},
        DecodeCase{"two_bytes_ff_fe_are_utf16", "two.txt", bytesOf({0xFF, 0xFE}), QString(), QStringLiteral("UTF-16")},
        DecodeCase{"utf16_little_endian", "le.txt", bytesOf({0xFF, 0xFE, 'h', 0, 'i', 0}), QStringLiteral("hi"), QStringLiteral("UTF-16")},
        DecodeCase{"utf16_big_endian", "be.txt", bytesOf({0xFE, 0xFF, 0, 'h', 0x00, 0xE9}), QStringLiteral("hé"), QStringLiteral("UTF-16")},
        DecodeCase{"latin1_letters", "latin.txt", "caf\xe9 na\xefve", QStringLiteral("café naïve"), QStringLiteral("ISO-8859-1")},
        DecodeCase{"one_zero_byte_is_binary", "one.bin", withZeroBytes(1), std::nullopt, QString()},
        DecodeCase{"compressed_data_is_binary", "pack.bin", compressedText(), std::nullopt, QString()},
        DecodeCase{"zero_byte_past_the_first_8000_is_text", "late.txt", zeroBytePastTheProbe(),
                   QString::fromLatin1(zeroBytePastTheProbe()), QStringLiteral("ISO-8859-1")},
        DecodeCase{"utf16_text_file", "wide.txt", utf16Text(),
                   QStringLiteral("first line\nsecond line, caf\u00e9\n"), QStringLiteral("UTF-16")},
        DecodeCase{"zero_byte_after_utf8_mark_is_binary", "bomnul.txt", QByteArray("\xef\xbb\xbf" "a\0b", 6),
                   std::nullopt, QString()},
        DecodeCase{"binary_document_is_still_decoded", "report.pdf", withZeroBytes(600),
                   QString::fromLatin1(withZeroBytes(600)), QStringLiteral("ISO-8859-1")},
        DecodeCase{"zero_bytes_in_valid_utf8_are_binary", "nul.txt", QByteArray("a\0\0\0b", 5), std::nullopt,
                   QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPPlainFileReaderErrors, unreadable_missing_and_folder_paths_give_empty_text_and_no_kind)
{
    ZPTempTree tree;
    tree.makeFolder(QStringLiteral("folder"));
    for (const QString &name : {QStringLiteral("missing.txt"), QStringLiteral("folder")}) {
        QString kind;
        const std::optional<QString> text = ZPDocumentText::decodedPlainFileAtURL(QUrl::fromLocalFile(tree.path(name)), &kind);
        // An optional without a value is unequal to QString(), so this demands an empty text that
        // is present, unlike the missing text of a binary file.
        EXPECT_EQ(text, QString()) << qPrintable(name);
        EXPECT_TRUE(kind.isEmpty()) << qPrintable(name);
    }
}

TEST(ZPPlainFileReaderBinaryTest, a_zero_byte_in_the_first_8000_unless_a_wide_byte_order_mark)
{
    EXPECT_FALSE(ZPDocumentText::looksBinary(QByteArray()));
    EXPECT_TRUE(ZPDocumentText::looksBinary(QByteArray(1, '\0') + QByteArray(7, 'a')));
    // Index 7999 is the last byte looked at; one more 'a' in the next check moves the zero byte
    // out of reach.
    EXPECT_TRUE(ZPDocumentText::looksBinary(QByteArray(7999, 'a') + QByteArray(1, '\0')));
    EXPECT_FALSE(ZPDocumentText::looksBinary(QByteArray(8000, 'a') + QByteArray(1, '\0')));
    EXPECT_TRUE(ZPDocumentText::looksBinary(compressedText()));
    // The last mark starts with zero bytes itself, so a mark must outweigh any zero byte,
    // including its own.
    for (const QByteArray &mark : {bytesOf({0xFE, 0xFF}), bytesOf({0xFF, 0xFE}), bytesOf({0xFF, 0xFE, 0, 0}),
                                   bytesOf({0, 0, 0xFE, 0xFF})})
        EXPECT_FALSE(ZPDocumentText::looksBinary(mark + QByteArray(8, '\0'))) << mark.toHex().constData();
}

struct NormaliseCase {
    const char *name;
    QString text;
    QString expected;
};

void PrintTo(const NormaliseCase &testCase, std::ostream *out) { *out << testCase.name; }

class ZPPlainTextNormalisation : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(ZPPlainTextNormalisation, gives_one_line_break_convention)
{
    EXPECT_EQ(ZPDocumentText::normalizedPlainText(GetParam().text), GetParam().expected);
}

// A carriage return joins with a following line feed or separator into one break. In "a\r\r\nb"
// the first return stands alone and the second pairs with the line feed, which makes two breaks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPPlainTextNormalisation,
    ::testing::Values(NormaliseCase{"absent", QString(), QString()},
                      NormaliseCase{"untouched", QStringLiteral("a\nb"), QStringLiteral("a\nb")},
                      NormaliseCase{"windows_line_ends", QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n")},
                      NormaliseCase{"lone_carriage_returns", QStringLiteral("a\rb\r"), QStringLiteral("a\nb\n")},
                      NormaliseCase{"separators", QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a\nb\nc")},
                      NormaliseCase{"no_break_space", QStringLiteral("a\u00a0b"), QStringLiteral("a b")},
                      NormaliseCase{"carriage_return_before_separator_is_one_break", QStringLiteral("a\r\u2028b\r\u2029c"),
                                    QStringLiteral("a\nb\nc")},
                      NormaliseCase{"carriage_return_twice", QStringLiteral("a\r\r\nb"), QStringLiteral("a\n\nb")}),
    [](const auto &info) { return std::string(info.param.name); });
