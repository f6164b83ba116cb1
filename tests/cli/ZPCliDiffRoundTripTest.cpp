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

QByteArray editedText(std::mt19937 &random, const QByteArray &text)
{
    std::uniform_int_distribution<int> percent(0, 99);
    QByteArray edited;
    for (const QByteArray &line : text.split('\n')) {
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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ZPCliDiffRoundTrip, printed_differences_patch_the_left_file_into_the_right)
{
    const QString patchProgram = QStandardPaths::findExecutable(QStringLiteral("patch"));
    if (patchProgram.isEmpty())
        GTEST_SKIP() << "the patch program is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString left = folder.filePath(QStringLiteral("left.txt"));
    const QString right = folder.filePath(QStringLiteral("right.txt"));
    const QString patched = folder.filePath(QStringLiteral("patched.txt"));

    std::mt19937 random(7);
    std::uniform_int_distribution<int> lineCount(0, 300);
    std::uniform_int_distribution<int> alphabet(2, 40);
    for (int round = 0; round < 40; ++round) {
        const QByteArray leftText = randomText(random, lineCount(random), alphabet(random));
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
