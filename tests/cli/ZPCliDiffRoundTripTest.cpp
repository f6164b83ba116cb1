/*
 * Puts two byte strings on disk, runs the diff command on them, feeds its output to the patch
 * program and compares the result with the right side byte by byte. The inputs come from tables of
 * awkward encodings and line ends or from generators with a fixed seed, so a failing round can be
 * run again. Tests that need the patch program skip themselves when it is not installed; the
 * colour test needs only the tool. The exit status is checked along the way: 0 for equal bytes, 1
 * for a difference, 2 for trouble.
 */
#include "ZPCliRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

// What `zephyne-cli diff` prints is a patch: applied to the left file by the
// patch program it must give the right file, whatever the hunks look like.
namespace {

QByteArray randomText(std::mt19937 &random, int lineCount, int alphabetSize)
{
    std::uniform_int_distribution<int> letter(0, alphabetSize - 1);
    QByteArray text;
    for (int index = 0; index < lineCount; ++index)
        text += "line " + QByteArray::number(letter(random)) + '\n';
    return text;
}

// Each line gets one roll from 0 to 99: 0 to 4 drops it, 5 to 9 appends " changed", 10 to 94 keeps
// it, and 95 to 99 keeps it and adds a new line after it. About 85 lines in 100 pass through with
// nothing added, so the edits lie scattered among common lines.
QByteArray editedText(std::mt19937 &random, const QByteArray &text)
{
    std::uniform_int_distribution<int> percent(0, 99);
    QByteArray edited;
    for (const QByteArray &line : text.split('\n')) {
        // Splitting "a\nb\n" gives "a", "b" and an empty last piece. Without this skip that piece
        // could turn into a line the input never had.
        if (line.isEmpty())
            continue;
        const int roll = percent(random);
        if (roll < 5)
            continue;
        edited += (roll < 10 ? line + " changed" : line) + '\n';
        if (roll >= 95)
            edited += "inserted\n";
    }
    return edited;
}

// ASSERT_TRUE leaves by a plain return, so the function must be void, and a failed open ends this
// helper but not the calling test. The bytes are flushed when file is destroyed on return, before
// the caller starts the tool.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker text makes a missing file fail the comparison even where the expected content is
    // empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Applies the patch as strictly as the patch program can (no fuzz); the
// patched file's bytes, or the program's complaint.
QByteArray patched(const QString &patchProgram, const QString &original, const QByteArray &differences,
                   const QStringList &extraArguments = {})
{
    // The result goes beside the original, which stays as it was.
    const QString output = original + QStringLiteral(".patched");
    QProcess patch;
    patch.start(patchProgram, QStringList{QStringLiteral("-s"), QStringLiteral("--fuzz=0"), QStringLiteral("-o"), output}
                                  + extraArguments + QStringList{original});
    patch.write(differences);
    // The patch program reads its standard input to the end; with the channel left open it would
    // wait for more until the timeout.
    patch.closeWriteChannel();
    patch.waitForFinished(30000);
    // The complaint comes back in place of the file's bytes, so the caller's comparison fails and
    // prints it.
    if (patch.exitCode() != 0)
        return "patch failed: " + patch.readAllStandardOutput() + patch.readAllStandardError();
    const QByteArray bytes = readFile(output);
    // A later call with the same original must not find this result and take it for its own.
    QFile::remove(output);
    return bytes;
}

QString patchProgramOrEmpty()
{
    return QStandardPaths::findExecutable(QStringLiteral("patch"));
}

} // namespace

// Files whose lines hold bytes the comparison reads differently from how
// they are stored: the patch must still give the right file byte for byte,
// and files that read the same but are stored differently are different.
TEST(ZPCliDiffRoundTrip, stored_bytes_survive_the_patch)
{
    const QString patchProgram = patchProgramOrEmpty();
    if (patchProgram.isEmpty())
        GTEST_SKIP() << "the patch program is not installed";
    struct Case {
        const char *name;
        QByteArray left;
        QByteArray right;
        const char *sameTextNote;  // what standard error says when only the bytes differ; null when the texts differ
    };
    // Some literals are split after an escape because a hex escape takes in every hex digit that
    // follows: written in one piece, \xA0 and the letter b would be read as the single escape
    // \xA0b.
    const Case cases[] = {
        {"no-break space kept", "a\xC2\xA0" "b\nkeep\n", "a\xC2\xA0" "b\nchanged\n", nullptr},
        {"no-break space against space", "a\xC2\xA0" "b\nq\n", "a b\nq\n",
         "characters that compare alike (such as no-break spaces and spaces)"},
        {"ISO-8859-1 lines in their encoding", "caf\xE9\nx\n", "caf\xE9\nna\xEFve\n", nullptr},
        {"ISO-8859-1 against UTF-8", "caf\xE9\nx\n", "caf\xC3\xA9\nx\n", "encoding (ISO-8859-1 against UTF-8)"},
        {"no final line end, line added", "a\nb", "a\nb\nc", nullptr},
        {"change to a last line without line end", "a\nb\nc", "a\nb\nd", nullptr},
        {"final line end taken away", "a\nb\n", "a\nb", "final line end (right.txt has none)"},
        {"final line end added", "a\nb", "a\nb\n", "final line end (left.txt has none)"},
        {"CRLF file", "one\r\ntwo\r\nthree\r\n", "one\r\n2\r\nthree\r\n", nullptr},
        {"CRLF against LF", "one\r\ntwo\r\n", "one\ntwo\n", "line ends (CRLF against LF)"},
        {"LF against CRLF with a change", "one\ntwo\nthree\n", "one\r\n2\r\nthree\r\n", nullptr},
        {"byte-order mark against none", "\xEF\xBB\xBF" "a\nb\n", "a\nb\n", "byte-order mark (left.txt has one)"},
        {"byte-order mark kept", "\xEF\xBB\xBF" "a\nb\n", "\xEF\xBB\xBF" "a\nc\n", nullptr},
        {"lone carriage return inside a line", "a\rb\nc\nd\n", "a\rB\nc\nd\n", nullptr},
        {"line separator inside a line", "a\xE2\x80\xA8" "b\nc\n", "a\xE2\x80\xA8" "B\nc\n", nullptr},
        {"empty against lines", "", "a\nb\n", nullptr},
        {"lines against empty", "a\nb", "", nullptr},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString left = folder.filePath(QStringLiteral("left.txt"));
    const QString right = folder.filePath(QStringLiteral("right.txt"));
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeFile(left, testCase.left);
        writeFile(right, testCase.right);
        // The expected notes spell the operands as left.txt and right.txt, so the tool gets bare
        // names and runs inside the folder.
        const ZPCliRun run = ZPCliRun::run({QStringLiteral("diff"), QStringLiteral("left.txt"), QStringLiteral("right.txt")}, folder.path());
        // The two sides differ in bytes in each case, so the status is 1 even where the text is
        // equal. For example "caf\xE9" in ISO-8859-1 and "caf\xC3\xA9" in UTF-8 read as the same
        // word; standard error names the encoding, and the patch must still swap the stored bytes.
        EXPECT_EQ(run.exitCode, 1) << run.err.constData();
        if (testCase.sameTextNote)
            EXPECT_EQ(run.err, "zephyne-cli: left.txt and right.txt have the same text but differ in "
                                   + QByteArray(testCase.sameTextNote) + '\n');
        else
            EXPECT_EQ(run.err, QByteArray());
        EXPECT_EQ(patched(patchProgram, left, run.out), testCase.right) << run.out.constData();
    }
}

// Lines that share one line of the patch program (cut at a lone carriage
// return or a line separator) must change together, and every line end,
// no-break space and final line end must come back as it was.
TEST(ZPCliDiffRoundTrip, random_line_ends_and_separators_come_back)
{
    const QString patchProgram = patchProgramOrEmpty();
    if (patchProgram.isEmpty())
        GTEST_SKIP() << "the patch program is not installed";
    const QByteArray words[] = {"x", "y", "z", "x\xC2\xA0" "y"};
    // The line feed stands twice, so it is drawn 2 times in 6. The empty end joins a word to the
    // next one, as "x" and "y" give "xy", and in last place it leaves the file without a final
    // line end.
    const QByteArray ends[] = {"\n", "\n", "\r\n", "\r", "\xE2\x80\xA8", ""};
    std::mt19937 random(23);
    std::uniform_int_distribution<int> word(0, std::size(words) - 1);
    std::uniform_int_distribution<int> end(0, std::size(ends) - 1);
    std::uniform_int_distribution<int> lineCount(0, 14);
    // Capturing by reference lets each call move the one generator on, so the two files of a round
    // are drawn one after the other from the same sequence. A line count of 0 gives an empty file.
    const auto randomFile = [&] {
        QByteArray bytes;
        for (int line = lineCount(random); line > 0; --line)
            bytes += words[word(random)] + ends[end(random)];
        return bytes;
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString left = folder.filePath(QStringLiteral("left.txt"));
    const QString right = folder.filePath(QStringLiteral("right.txt"));
    for (int round = 0; round < 40; ++round) {
        const QByteArray leftBytes = randomFile();
        const QByteArray rightBytes = randomFile();
        writeFile(left, leftBytes);
        writeFile(right, rightBytes);
        const ZPCliRun run = ZPCliRun::run({QStringLiteral("diff"), left, right});
        // Two short random files can come out equal, so the expected status is worked out from the
        // bytes.
        ASSERT_EQ(run.exitCode, leftBytes == rightBytes ? 0 : 1) << "round " << round;
        ASSERT_EQ(patched(patchProgram, left, run.out), rightBytes)
            << "round " << round << "\n" << run.out.constData();
    }
}

TEST(ZPCliDiffRoundTrip, names_with_spaces_are_found_with_p1)
{
    const QString patchProgram = patchProgramOrEmpty();
    if (patchProgram.isEmpty())
        GTEST_SKIP() << "the patch program is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir top(folder.path());
    ASSERT_TRUE(top.mkpath(QStringLiteral("old dir")) && top.mkpath(QStringLiteral("new dir"))
                && top.mkpath(QStringLiteral("work")));
    writeFile(folder.filePath(QStringLiteral("old dir/my notes.txt")), "one\ntwo\n");
    // A second copy of the old file for the patch program to change in place; the two compared
    // files are left alone.
    writeFile(folder.filePath(QStringLiteral("work/my notes.txt")), "one\ntwo\n");
    writeFile(folder.filePath(QStringLiteral("new dir/my notes.txt")), "one\n2\n");

    const ZPCliRun run = ZPCliRun::run({QStringLiteral("diff"), QStringLiteral("old dir/my notes.txt"),
                            QStringLiteral("new dir/my notes.txt")}, folder.path());
    ASSERT_EQ(run.exitCode, 1);
    // The name holds spaces, so it stands in quotes, and the tab marks the end of the name field.
    EXPECT_TRUE(run.out.startsWith("--- \"old dir/my notes.txt\"\t")) << run.out.constData();

    QProcess patch;
    patch.setWorkingDirectory(folder.filePath(QStringLiteral("work")));
    // No file is named here, so the patch program takes the name from the header. -p1 strips the
    // first folder: "old dir/my notes.txt" becomes "my notes.txt", which is found in work.
    patch.start(patchProgram, {QStringLiteral("-s"), QStringLiteral("--fuzz=0"), QStringLiteral("-p1")});
    patch.write(run.out);
    patch.closeWriteChannel();
    ASSERT_TRUE(patch.waitForFinished(30000));
    EXPECT_EQ(patch.exitCode(), 0) << patch.readAllStandardOutput().constData();
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("work/my notes.txt"))), "one\n2\n");
}

TEST(ZPCliDiffRoundTrip, standard_input_stands_for_either_side)
{
    const QString patchProgram = patchProgramOrEmpty();
    if (patchProgram.isEmpty())
        GTEST_SKIP() << "the patch program is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("file.txt"));
    writeFile(file, "a\r\nb\r\n");
    // Holds a changed line that ends in CRLF and an added last line with no line end, so both
    // traits have to survive the way through standard input.
    const QByteArray piped = "a\r\nB\r\nc";

    const ZPCliRun fromInput = ZPCliRun::run({QStringLiteral("diff"), file, QStringLiteral("-")}, QString(), piped);
    EXPECT_EQ(fromInput.exitCode, 1);
    EXPECT_TRUE(fromInput.out.contains("\n+++ -\t")) << fromInput.out.constData();
    EXPECT_EQ(patched(patchProgram, file, fromInput.out), piped);

    const ZPCliRun toInput = ZPCliRun::run({QStringLiteral("diff"), QStringLiteral("-"), file}, QString(), piped);
    EXPECT_EQ(toInput.exitCode, 1);
    // The second patch leads from the piped text back to the file's text, so the file must hold
    // the piped text before it is patched. This has to wait until the run above has read the old
    // content.
    writeFile(file, piped);
    EXPECT_EQ(patched(patchProgram, file, toInput.out), "a\r\nb\r\n");

    EXPECT_EQ(ZPCliRun::run({QStringLiteral("diff"), file, QStringLiteral("-")}, QString(), piped).exitCode, 0);
}

TEST(ZPCliDiffRoundTrip, colour_only_when_asked_or_on_a_terminal)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath(QStringLiteral("a.txt")), "same\nold\n");
    writeFile(folder.filePath(QStringLiteral("b.txt")), "same\nnew\n");
    struct Case {
        const char *option;
        int exitCode;
        bool coloured;
    };
    // Captured output is no terminal, so auto prints plain text. Bare --color is accepted and
    // prints plain text here too, while an unknown value is trouble with status 2.
    const Case cases[] = {
        {"--color=always", 1, true}, {"--color=never", 1, false}, {"--color=auto", 1, false},
        {"--color", 1, false},       {"--color=sometimes", 2, false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.option);
        const ZPCliRun run = ZPCliRun::run({QStringLiteral("diff"), QString::fromLatin1(testCase.option), QStringLiteral("a.txt"),
                                QStringLiteral("b.txt")}, folder.path());
        EXPECT_EQ(run.exitCode, testCase.exitCode) << run.err.constData();
        // Code 31 is red and 32 is green. Each line carries its own start and reset, with the
        // reset before the line feed.
        EXPECT_EQ(run.out.contains("\x1b[31m-old\x1b[0m\n\x1b[32m+new\x1b[0m\n"), testCase.coloured) << run.out.constData();
        // Finds a stray escape anywhere in the output, which the exact match above would miss in
        // the plain cases.
        EXPECT_EQ(run.out.contains('\x1b'), testCase.coloured);
    }
}

TEST(ZPCliDiffRoundTrip, printed_differences_patch_the_left_file_into_the_right)
{
    const QString patchProgram = patchProgramOrEmpty();
    if (patchProgram.isEmpty())
        GTEST_SKIP() << "the patch program is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString left = folder.filePath(QStringLiteral("left.txt"));
    const QString right = folder.filePath(QStringLiteral("right.txt"));
    // This name hides the helper patched(), so the test starts the patch program itself, here
    // without --fuzz=0.
    const QString patched = folder.filePath(QStringLiteral("patched.txt"));

    std::mt19937 random(7);
    std::uniform_int_distribution<int> lineCount(0, 300);
    std::uniform_int_distribution<int> alphabet(2, 40);
    for (int round = 0; round < 40; ++round) {
        const QByteArray leftText = randomText(random, lineCount(random), alphabet(random));
        // Rounds 0, 4, 8 and so on, 10 of the 40, pair two unrelated texts and give large rewrites
        // with chance matches. The other rounds pair a text with a lightly edited copy of itself.
        const QByteArray rightText = round % 4 == 0 ? randomText(random, lineCount(random), 5) : editedText(random, leftText);
        writeFile(left, leftText);
        writeFile(right, rightText);

        QProcess diff;
        diff.start(QStringLiteral(ZP_CLI_PATH), {QStringLiteral("diff"), left, right});
        ASSERT_TRUE(diff.waitForFinished(30000));
        const QByteArray differences = diff.readAllStandardOutput();
        ASSERT_EQ(diff.exitCode(), leftText == rightText ? 0 : 1) << "round " << round;

        QProcess patch;
        patch.start(patchProgram, {QStringLiteral("-s"), QStringLiteral("-o"), patched, left});
        patch.write(differences);
        patch.closeWriteChannel();
        ASSERT_TRUE(patch.waitForFinished(30000));
        ASSERT_EQ(patch.exitCode(), 0) << "round " << round << ": " << patch.readAllStandardError().constData()
                                       << "\n" << differences.constData();
        QFile result(patched);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        ASSERT_EQ(result.readAll(), rightText) << "round " << round << "\n" << differences.constData();
        QFile::remove(patched);
    }
}
