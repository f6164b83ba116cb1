/*
 * Holds the program's quick path for plain text diffs to the answers of the full engine. Named
 * pairs cover hunks, empty sides, final line feeds, encodings, file names and options, and random
 * pairs add long, repetitive texts. All of them go through one helper that runs both programs in
 * the same folder. A last test works below the command line: it checks which texts the quick path
 * accepts, and that an accepted text is cut into the same lines as the full reader's.
 */
#include "ZPCliRun.h"

#include "clifront/ZPPlainTextFile.h"
#include "extract/ZPDocumentText.h"
#include "textdiff/ZPDiffEngine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

// zephyne-cli answers diffs of plain text files in its front end, without the
// full engine. Its answer must be the engine's own, byte for byte: each case
// runs both programs on the same files and compares everything they print.
namespace {

// The defaults let a case give just a name and two texts. The file names are part of the case
// because their extension decides whether the content is treated as plain text or as a document.
struct PairCase {
    const char *name;
    QByteArray left;
    QByteArray right;
    QStringList options = {};
    const char *leftName = "left.txt";
    const char *rightName = "right.txt";
};

// The QFile closes on return, which flushes the bytes to disk before either program is started.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray numberedLines(int first, int count)
{
    QByteArray text;
    for (int line = first; line < first + count; ++line)
        text += "line " + QByteArray::number(line) + '\n';
    return text;
}

void expectSameAnswer(const PairCase &pair)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath(QString::fromUtf8(pair.leftName)), pair.left);
    writeFile(folder.filePath(QString::fromUtf8(pair.rightName)), pair.right);
    // The names are relative and both programs run inside the folder, so the names they print are
    // the same on both sides and have no temporary path in them.
    const QStringList arguments = QStringList{QStringLiteral("diff")} + pair.options
        + QStringList{QString::fromUtf8(pair.leftName), QString::fromUtf8(pair.rightName)};
    const ZPCliRun frontEnd = ZPCliRun::run(arguments, folder.path());
    const ZPCliRun full = ZPCliRun::run(arguments, folder.path(), {}, QStringLiteral(ZP_CLI_FULL_PATH));
    // Three separate EXPECT checks, so that one failing pair reports exit code, output and errors
    // together.
    EXPECT_EQ(frontEnd.exitCode, full.exitCode) << pair.name;
    EXPECT_EQ(frontEnd.out, full.out) << pair.name;
    EXPECT_EQ(frontEnd.err, full.err) << pair.name;
}

class ZPCliPlainDiff : public ::testing::TestWithParam<PairCase> {};

const QByteArray kTwenty = numberedLines(1, 20);

QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    return text.replace(from, to);
}

} // namespace

TEST_P(ZPCliPlainDiff, prints_what_the_full_engine_prints)
{
    expectSameAnswer(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ZPCliPlainDiff,
    ::testing::Values(
        PairCase{"identical", kTwenty, kTwenty},
        PairCase{"one_changed_line", kTwenty, replaced(kTwenty, "line 10\n", "line ten\n")},
        PairCase{"changes_close_together_share_a_hunk", kTwenty,
                 replaced(replaced(kTwenty, "line 5\n", "five\n"), "line 11\n", "eleven\n")},
        PairCase{"changes_far_apart_make_two_hunks", kTwenty,
                 replaced(replaced(kTwenty, "line 2\n", "two\n"), "line 19\n", "nineteen\n")},
        PairCase{"run_of_modified_lines_removed_then_added", kTwenty,
                 replaced(kTwenty, "line 7\nline 8\nline 9\n", "seven\neight\n")},
        PairCase{"left_empty", QByteArray(), kTwenty},
        PairCase{"right_empty", kTwenty, QByteArray()},
        PairCase{"both_empty", QByteArray(), QByteArray()},
        PairCase{"last_line_changed_without_final_line_feed", "a\nb\nc", "a\nb\nd"},
        PairCase{"final_line_feed_added_with_a_change", "a\nb\nc", "a\nB\nc\n"},
        PairCase{"same_text_one_final_line_feed_missing", "a\nb\nc\n", "a\nb\nc"},
        PairCase{"non_ascii_text", "caf\xC3\xA9\nna\xC3\xAFve\n\xF0\x9F\x99\x82\n", "caf\xC3\xA9\nnaive\n\xF0\x9F\x99\x82\n"},
        PairCase{"names_with_spaces_are_quoted", "a\n", "b\n", {}, "left side.txt", "right\tside.txt"},
        PairCase{"colour_always", kTwenty, replaced(kTwenty, "line 3\n", "three\n"), {QStringLiteral("--color=always")}},
        PairCase{"plain_option_with_a_document_name", "<p>a</p>\n", "<p>b</p>\n", {QStringLiteral("--plain")},
                 "a.html", "b.html"},
        PairCase{"document_names_go_to_the_full_engine", "<p>a</p>\n", "<p>b</p>\n", {}, "a.html", "b.html"},
        PairCase{"unknown_extensions_are_plain_text", "x\ny\n", "x\nz\n", {}, "a.left", "a.right"},
        PairCase{"crlf_lines", "a\r\nb\r\n", "a\r\nc\r\n"},
        PairCase{"crlf_against_lf", "a\r\nb\r\n", "a\nb\n"},
        PairCase{"no_break_space", "a\xC2\xA0" "b\n", "a b\n"},
        PairCase{"latin1_against_utf8", "caf\xE9\n", "caf\xC3\xA9\n"},
        PairCase{"byte_order_mark", "\xEF\xBB\xBF" "a\n", "a\n"},
        PairCase{"binary_data", QByteArray("a\0b\n", 4), QByteArray("a\0c\n", 4)},
        PairCase{"lone_line_feed", "\n", ""},
        PairCase{"ignore_option_goes_to_the_full_engine", "a b\n", "ab\n", {QStringLiteral("--ignore-whitespace")}},
        PairCase{"bad_colour_word", "a\n", "b\n", {QStringLiteral("--color=sometimes")}}),
    [](const ::testing::TestParamInfo<PairCase> &info) { return std::string(info.param.name); });

// Random pairs around the size where the exact alignment gives way to the
// middle-snake script, with long runs of repeated lines.
TEST(ZPCliPlainDiffRandom, prints_what_the_full_engine_prints)
{
    // The fixed seed gives the same pairs on each run, so a failure can be repeated.
    std::mt19937 random(17);
    // Only 41 different words, so in 8100 lines each comes up about 200 times and the alignment
    // has many equal lines to choose from.
    std::uniform_int_distribution<int> word(0, 40);
    std::uniform_int_distribution<int> percent(0, 99);
    for (const int lineCount : {300, 8100}) {
        QByteArray left;
        QByteArray right;
        for (int index = 0; index < lineCount; ++index) {
            const QByteArray line = "w" + QByteArray::number(word(random)) + '\n';
            left += line;
            // One roll decides the line's fate on the right: 0 to 3 drops it, 4 to 7 replaces it
            // with "changed", 8 to 96 copies it, and 97 to 99 copies it and puts "added" after it.
            const int roll = percent(random);
            if (roll < 4)
                continue;
            right += roll < 8 ? "changed\n" : line;
            if (roll >= 97)
                right += "added\n";
        }
        expectSameAnswer({"random", left, right});
    }
}

// The front end takes a text only where its lines are the text reader's lines
// as bytes: the same cut, nothing rewritten, the same decoding.
TEST(ZPPlainTextFile, takes_only_texts_whose_lines_are_the_readers_lines)
{
    // The rows sit close to the border on both sides. "\xF4\x8F\xBF\xBF" is the last code point of
    // Unicode and is taken, while "\xF4\x90\x80\x80" lies just past it and is refused. Two line
    // feeds are taken, but a single one alone is not.
    const struct {
        QByteArray text;
        bool isTaken;
    } cases[] = {
        {"a\nb\n", true}, {"a\nb", true}, {"", true}, {"\n\n", true}, {"x\n\ny", true},
        {"caf\xC3\xA9\n", true}, {"\xEF\xBF\xBE\n", true}, {"\xF4\x8F\xBF\xBF\n", true},
        {"\xC0\x80\n", false}, {"\xED\xA0\x80\n", false}, {"\xF4\x90\x80\x80\n", false},
        {"\xE0\x9F\xBF\n", false}, {"\xC3\n", false}, {"caf\xE9\n", false},
        {"a\xE2\x80\xA8" "b\n", false}, {"a\xE2\x80\xA9" "b\n", false}, {"a\xC2\xA0" "b\n", false},
        {"a\rb\n", false}, {"a\r\nb\r\n", false}, {"\xEF\xBB\xBF" "a\n", false},
        {QByteArray("\xFF\xFE" "a\0", 4), false}, {"%PDF-1.4\n", false}, {"{\\rtf1 x}\n", false},
        {"PK\x03\x04xx\n", false}, {QByteArray("Rar!\x1A\x07\x00", 7), false}, {"\n", false},
    };
    for (const auto &[text, isTaken] : cases) {
        // The size is passed explicitly because some texts contain zero bytes, at which a view
        // made from the pointer alone would end.
        const std::optional<ZPPlainTextFile> file =
            ZPPlainTextFile::fromBytes(std::string_view(text.constData(), size_t(text.size())));
        EXPECT_EQ(file.has_value(), isTaken) << text.toHex().constData();
        // A refused text has no lines to compare; the refusal was the whole check.
        if (!file)
            continue;
        QString kind;
        const std::optional<QString> decoded = ZPDocumentText::decodedPlainBytes(text, false, &kind);
        ASSERT_TRUE(decoded.has_value()) << text.toHex().constData();
        EXPECT_EQ(kind, QStringLiteral("UTF-8")) << text.toHex().constData();
        const QStringList lines = ZPDiffEngine::splitLines(ZPDocumentText::normalizedPlainText(*decoded));
        // The counts must agree before the loop, which uses one index for both lists and would
        // otherwise run past the shorter one.
        ASSERT_EQ(size_t(lines.size()), file->lineCount()) << text.toHex().constData();
        for (size_t index = 0; index < file->lineCount(); ++index) {
            const std::string_view line = file->line(index);
            // The reader's line is encoded back to UTF-8 and compared with the raw bytes, so any
            // character the reader rewrote would show.
            EXPECT_EQ(lines[qsizetype(index)].toUtf8(), QByteArray(line.data(), qsizetype(line.size())))
                << text.toHex().constData();
        }
    }
}
