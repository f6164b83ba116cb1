#include "textdiff/ZPLineBytes.h"

#include "extract/ZPDocumentText.h"
#include "textdiff/ZPDiffEngine.h"

#include <gtest/gtest.h>

#include <random>

// The byte index must cut a file into exactly the lines the comparison reads
// from it, whatever mix of line ends and separators the file holds.
namespace {

// Pieces that end lines, or look as if they might, in the two encodings.
const QByteArray kPieces[] = {"a", "b", " ", "\n", "\r", "\r\n", "\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE9"};

QByteArray randomBytes(std::mt19937 &random, int pieceCount, bool latin1)
{
    std::uniform_int_distribution<int> piece(0, std::size(kPieces) - 1);
    QByteArray bytes;
    while (pieceCount-- > 0) {
        const QByteArray &chosen = kPieces[piece(random)];
        if (latin1 || chosen != "\xE9")
            bytes += chosen;
    }
    return bytes;
}

QString comparedLine(QByteArrayView line, QByteArrayView end, bool latin1)
{
    line.chop(end.size());
    const QString text = latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line);
    return ZPDocumentText::normalizedPlainText(text);
}

} // namespace

TEST(ZPLineBytes, cuts_bytes_into_the_lines_the_comparison_reads)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> pieceCount(0, 30);
    for (int round = 0; round < 4000; ++round) {
        const bool latin1 = round % 2 == 1;
        QByteArray bytes = randomBytes(random, pieceCount(random), latin1);
        if (latin1)
            bytes.prepend('\xE9');  // not UTF-8, so it reads as ISO-8859-1
        QString kind;
        const std::optional<QString> text = ZPDocumentText::decodedPlainBytes(bytes, false, &kind);
        ASSERT_TRUE(text);
        ASSERT_EQ(kind, latin1 ? QStringLiteral("ISO-8859-1") : QStringLiteral("UTF-8"));
        const QStringList lines = ZPDiffEngine::splitLines(ZPDocumentText::normalizedPlainText(*text));

        const ZPLineBytes index(bytes, latin1 ? ZPLineBytes::Encoding::Latin1 : ZPLineBytes::Encoding::Utf8);
        // A text that is one line end and nothing else has no lines, but its byte holds one.
        if (lines.isEmpty() && index.lineCount() == 1)
            continue;
        ASSERT_EQ(index.lineCount(), lines.size()) << bytes.toHex(' ').constData();
        for (qsizetype line = 0; line < lines.size(); ++line) {
            EXPECT_EQ(comparedLine(index.lineWithEnd(line), index.lineEnd(line), latin1), lines[line])
                << bytes.toHex(' ').constData() << " line " << line;
        }
        if (index.lineCount() > 0) {
            EXPECT_EQ(index.linesWithEnds(0, index.lineCount()), QByteArrayView(bytes));
        }
    }
}

TEST(ZPLineBytes, line_ends_and_where_patch_lines_close)
{
    const QByteArray bytes = "one\r\ntwo\rthree\xE2\x80\xA8" "four\nfive";
    const ZPLineBytes index(bytes, ZPLineBytes::Encoding::Utf8);
    ASSERT_EQ(index.lineCount(), 5);
    const QByteArrayView ends[] = {"\r\n", "\r", "\xE2\x80\xA8", "\n", ""};
    const bool closes[] = {true, false, false, true, true};
    for (qsizetype line = 0; line < 5; ++line) {
        EXPECT_EQ(index.lineEnd(line), ends[line]) << line;
        EXPECT_EQ(index.closesLine(line), closes[line]) << line;
    }
}
