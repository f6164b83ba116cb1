/*
 * Runs the real command-line program once for each case folder and compares its exit status and
 * output with the files stored there. Placeholders are expanded in the arguments before the run
 * and put back into the output after it, so the expected files hold no machine-specific paths or
 * times. The comparison happens after that step, for text and JSON alike.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/ZPPrinters.h"

#include <gtest/gtest.h>

// Each folder under tests/cli/cases is one run of zephyne-cli:
//   args         the arguments, one per line; {in} is the case's input folder
//                (cases/NAME/in), {tmp} a fresh temporary folder
//   exit         the expected exit status
//   stdout       the expected standard output, exactly ({in} stands for the input folder,
//                {time} for a patch header's timestamp)
//   stdout.json  or the expected JSON document, compared as parsed values
//   stderr       the expected standard error, exactly (optional)
namespace {

const QString kCasesFolder = QStringLiteral(ZP_SOURCE_DIR "/tests/cli/cases");

// A file that is missing or cannot be read gives an empty string, just like an empty file. A case
// without a stdout file therefore expects no output, and one without an exit file expects status
// 0.
QString readCaseFile(const QString &caseName, const QString &fileName)
{
    QFile file(kCasesFolder + QLatin1Char('/') + caseName + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Needed beside readCaseFile because an empty result there does not tell whether the file exists.
bool caseHas(const QString &caseName, const QString &fileName)
{
    return QFile::exists(kCasesFolder + QLatin1Char('/') + caseName + QLatin1Char('/') + fileName);
}

// The folders are listed when the tests are registered, so a new case is picked up on the next run
// without touching the code. Sorting by name keeps the order stable.
std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    for (const QString &name : QDir(kCasesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

class ZPCliCase : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(ZPCliCase, prints_and_exits_as_expected)
{
    const QString caseName = QString::fromStdString(GetParam());
    const QString inputFolder = QDir(kCasesFolder + QLatin1Char('/') + caseName + QStringLiteral("/in")).absolutePath();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const auto expand = [&](QString text) {
        return text.replace(QStringLiteral("{in}"), inputFolder).replace(QStringLiteral("{tmp}"), scratch.path());
    };
    // Matches a tab, a date, a time with nine decimals and a zone offset at the end of a line. The
    // multiline option makes $ match at each line's end, so every header in a patch is caught.
    static const QRegularExpression timestamp(QStringLiteral("\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{9} [+-]\\d{4}$"),
                                              QRegularExpression::MultilineOption);
    // The reverse of expand, applied to what the program printed.
    const auto collapse = [&](QString text) {
        return text.replace(inputFolder, QStringLiteral("{in}"))
            .replace(scratch.path(), QStringLiteral("{tmp}"))
            .replace(timestamp, QStringLiteral("\t{time}"));
    };

    QStringList arguments;
    // Skipping empty parts keeps the file's final newline from becoming an argument; it also means
    // that a case cannot pass an empty argument.
    for (const QString &line : readCaseFile(caseName, QStringLiteral("args")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        arguments.append(expand(line));

    QProcess process;
    // Relative paths in a case's arguments refer to its input folder.
    process.setWorkingDirectory(inputFolder);
    process.start(QStringLiteral(ZP_CLI_PATH), arguments);
    // Also fails when the program could not be started, not just when it runs longer than a
    // minute.
    ASSERT_TRUE(process.waitForFinished(60000)) << "zephyne-cli did not finish";
    const QString out = collapse(QString::fromUtf8(process.readAllStandardOutput()));
    const QString err = collapse(QString::fromUtf8(process.readAllStandardError()));

    // Checked before the exit code, which has a meaning only if the process ended normally.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "crashed";
    EXPECT_EQ(process.exitCode(), readCaseFile(caseName, QStringLiteral("exit")).trimmed().toInt()) << qPrintable(err);
    if (caseHas(caseName, QStringLiteral("stdout.json"))) {
        QJsonParseError error{};
        // Parsed first so that spacing and the order of keys do not matter, while output that is
        // not valid JSON stops the test with the text shown.
        const QJsonDocument actual = QJsonDocument::fromJson(out.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString()) << "\n" << qPrintable(out);
        const QJsonDocument expected = QJsonDocument::fromJson(readCaseFile(caseName, QStringLiteral("stdout.json")).toUtf8());
        EXPECT_EQ(actual, expected) << "actual:\n" << actual.toJson().constData();
    } else {
        EXPECT_EQ(out, readCaseFile(caseName, QStringLiteral("stdout")));
    }
    if (caseHas(caseName, QStringLiteral("stderr")))
        EXPECT_EQ(err, readCaseFile(caseName, QStringLiteral("stderr")));
}

// Folder names are used unchanged as test names, so they may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ZPCliCase, ::testing::ValuesIn(caseNames()),
                         [](const auto &info) { return info.param; });
