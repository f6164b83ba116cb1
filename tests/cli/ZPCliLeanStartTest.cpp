// zephyne-cli answers its version and diffs of plain text files without Qt,
// and every other run with Qt Core only, in the subcommands module: Qt Gui,
// and with it the fonts, D-Bus and image libraries, is loaded by the runs that
// write a PDF report or read an image's facts, through the module opened on
// first use. The dynamic
// loader names every shared object it initialises (LD_DEBUG=libs), the
// opened ones included.
#include "support/ZPTempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Ends with a slash, since the cases append file names to it directly.
const QString kDataFolder = QStringLiteral(ZP_SOURCE_DIR "/tests/extract/data/");

// The outcome of one run under the loader's log. The error text is kept only to explain a wrong
// exit code.
struct LoaderRun {
    int exitCode = -1;
    QStringList objects;  // the file name of every shared object initialised
    QByteArray errors;
};

// Reads each log in the folder, as the loader adds a process id to the file name it is given. From
// a line such as "calling init: /usr/lib/libQt6Core.so.6" it keeps the part after the last slash,
// "libQt6Core.so.6". Without a log the list is empty, and an object initialised in two processes
// appears twice.
QStringList initialisedObjects(const QString &logFolder)
{
    static const QRegularExpression initLine(QStringLiteral("calling init: (\\S+)"));
    QStringList objects;
    for (const QFileInfo &log : QDir(logFolder).entryInfoList({QStringLiteral("loader.*")}, QDir::Files)) {
        QFile file(log.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLocal8Bit(file.readAll());
        for (const QRegularExpressionMatch &match : initLine.globalMatch(text))
            objects.append(match.captured(1).section(u'/', -1));
    }
    return objects;
}

// Gives each run its own log folder, so that one case's objects are not counted for the next, and
// reads the logs back before that folder object goes out of scope.
LoaderRun runWithLoaderLog(const QStringList &arguments)
{
    const ZPTempTree logs;
    // Starts from the inherited environment because setProcessEnvironment replaces the whole of
    // it. Only the two loader variables are added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), logs.path(QStringLiteral("loader")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZP_CLI_PATH), arguments);
    // The logs are read after this wait, since the loader goes on writing while the program opens
    // further modules.
    process.waitForFinished(60000);
    return {process.exitCode(), initialisedObjects(logs.root()), process.readAllStandardError()};
}

// Compares the start of the name only, so the version suffix, as in "libQt6Gui.so.6", does not
// matter.
bool loadsQtGui(const QStringList &objects)
{
    return std::any_of(objects.begin(), objects.end(),
                       [](const QString &object) { return object.startsWith(QStringLiteral("libQt6Gui.so")); });
}

// The shorter prefix matches Qt Core and Qt Gui alike, as well as other Qt 6 libraries. It serves
// the runs that must do without Qt altogether.
bool loadsQt(const QStringList &objects)
{
    return std::any_of(objects.begin(), objects.end(),
                       [](const QString &object) { return object.startsWith(QStringLiteral("libQt6")); });
}

// One command line with its expected exit code. In these cases 1 goes with a comparison that finds
// differences and 0 with the other successful runs. loadsQtCore defaults to true, so only a run
// that must avoid Qt has to name it.
struct LeanCase {
    const char *name;
    QStringList arguments;
    int exitCode;
    bool loadsQtCore = true;
};

// Builds fresh operands for each test. The two notes.txt files differ in their second line, so a
// diff of them exits with 1. copy.txt repeats the left notes.txt, which gives duplicates a pair to
// find and leaves folders a file that exists on one side only.
class ZPCliLeanStart : public testing::Test
{
protected:
    ZPCliLeanStart()
    {
        left = tree.write(QStringLiteral("left/notes.txt"), "one\ntwo\nthree\n");
        right = tree.write(QStringLiteral("right/notes.txt"), "one\n2\nthree\n");
        tree.write(QStringLiteral("left/copy.txt"), "one\ntwo\nthree\n");
    }

    ZPTempTree tree;
    QString left;
    QString right;
};

} // namespace

TEST_F(ZPCliLeanStart, runs_without_reports_or_images_load_qt_core_at_most)
{
    const QString leftFolder = tree.path(QStringLiteral("left"));
    const QString rightFolder = tree.path(QStringLiteral("right"));
    // Only --version and the plain diff of two text files expect no Qt. The third case differs
    // from that diff by a carriage return in its left file, which is enough to need Qt Core;
    // crlf.txt is written while this table is being built.
    const LeanCase cases[] = {
        {"version", {QStringLiteral("--version")}, 0, false},
        {"diff", {QStringLiteral("diff"), left, right}, 1, false},
        {"diff of lines that need the text reader", {QStringLiteral("diff"), tree.write(QStringLiteral("crlf.txt"), "one\r\n"), right}, 1},
        {"diff json", {QStringLiteral("diff"), QStringLiteral("--json"), left, right}, 1},
        {"diff of a document", {QStringLiteral("diff"), kDataFolder + QStringLiteral("sample.docx"), right}, 1},
        {"folders", {QStringLiteral("folders"), leftFolder, rightFolder}, 1},
        {"folders json", {QStringLiteral("folders"), QStringLiteral("--json"), leftFolder, rightFolder}, 1},
        {"duplicates", {QStringLiteral("duplicates"), QStringLiteral("--json"), leftFolder}, 0},
        {"text", {QStringLiteral("text"), kDataFolder + QStringLiteral("sample.odt")}, 0},
        {"kind of an image", {QStringLiteral("kind"), kDataFolder + QStringLiteral("media/photo.jpg")}, 0},
        {"archive", {QStringLiteral("archive"), kDataFolder + QStringLiteral("sample.epub")}, 0},
        {"meta", {QStringLiteral("meta"), QStringLiteral("--hash"), QStringLiteral("--text-stats"), left}, 0},
        {"meta of audio", {QStringLiteral("meta"), kDataFolder + QStringLiteral("media/song.mp3")}, 0},
    };
    for (const LeanCase &leanCase : cases) {
        SCOPED_TRACE(leanCase.name);
        const LoaderRun run = runWithLoaderLog(leanCase.arguments);
        EXPECT_EQ(run.exitCode, leanCase.exitCode) << run.errors.constData();
        // An empty list would satisfy the checks that a library is absent, so a log must exist
        // before they mean anything.
        ASSERT_FALSE(run.objects.isEmpty()) << "the loader wrote no log";
        // Qt Core is looked up by its full name, while its absence is checked through the prefix
        // common to the Qt 6 libraries, so that no other Qt library slips in.
        if (leanCase.loadsQtCore)
            EXPECT_TRUE(run.objects.contains(QStringLiteral("libQt6Core.so.6")));
        else
            EXPECT_FALSE(loadsQt(run.objects)) << run.objects.join(u' ').toStdString();
        EXPECT_FALSE(loadsQtGui(run.objects)) << run.objects.join(u' ').toStdString();
    }
}

TEST_F(ZPCliLeanStart, version_loads_at_most_twenty_shared_objects_and_no_library_opened_on_first_use)
{
    const LoaderRun run = runWithLoaderLog({QStringLiteral("--version")});
    // Counts the log's entries, the program's indirect dependencies included. A newly linked
    // library can break the limit through what it pulls in.
    EXPECT_LE(run.objects.size(), 20) << run.objects.join(u' ').toStdString();
    // These are prefixes. "libpoppler" has no ".so" so that it also matches longer names such as
    // "libpoppler-qt6.so".
    for (const char *opensOnFirstUse : {"libQt6Gui.so", "libQt6DBus.so", "libdbus-1.so", "libcrypto.so",
                                        "libexiv2.so", "libavformat.so", "libpoppler"}) {
        EXPECT_FALSE(std::any_of(run.objects.begin(), run.objects.end(), [&](const QString &object) {
            return object.startsWith(QLatin1String(opensOnFirstUse));
        })) << opensOnFirstUse;
    }
}

// The counterpart of the lean runs: it shows that the module really is opened when needed, so the
// absence checked there does not come from a module that never loads.
TEST_F(ZPCliLeanStart, reports_and_image_facts_open_the_gui_module)
{
    const QString report = tree.path(QStringLiteral("report.pdf"));
    const LeanCase cases[] = {
        {"diff report", {QStringLiteral("diff"), QStringLiteral("--report"), report, left, right}, 1},
        {"folders report",
         {QStringLiteral("folders"), QStringLiteral("--report"), report, tree.path(QStringLiteral("left")),
          tree.path(QStringLiteral("right"))},
         1},
        {"meta of an image", {QStringLiteral("meta"), kDataFolder + QStringLiteral("media/photo.jpg")}, 0},
    };
    for (const LeanCase &leanCase : cases) {
        SCOPED_TRACE(leanCase.name);
        // The cases share one report path. Without this removal, a file left by the first report
        // would hide a second run that wrote none, and would fail the image case, which must not
        // leave a report.
        QFile::remove(report);
        const LoaderRun run = runWithLoaderLog(leanCase.arguments);
        EXPECT_EQ(run.exitCode, leanCase.exitCode) << run.errors.constData();
        EXPECT_TRUE(run.objects.contains(QStringLiteral("libzephyne_cligui.so"))) << run.objects.join(u' ').toStdString();
        EXPECT_TRUE(loadsQtGui(run.objects));
        // Ties the file to the option in both directions: a run with --report must create it, and
        // a run without must not.
        EXPECT_EQ(QFile::exists(report), leanCase.arguments.contains(QStringLiteral("--report")));
    }
}

// Runs a copy of the program in a folder that holds the subcommands module but not
// libzephyne_cligui.so. The diff can therefore start, and fails only when it needs the module for
// the report.
TEST_F(ZPCliLeanStart, a_report_without_the_gui_module_names_the_module_and_writes_nothing)
{
    const QString program = tree.path(QStringLiteral("alone/zephyne-cli"));
    // QFile::copy does not create the target's folder, so it has to exist first.
    QDir().mkpath(tree.path(QStringLiteral("alone")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZP_CLI_PATH), program));
    ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral(ZP_CLI_PATH)).dir().filePath(QStringLiteral("libzephyne_cli_commands.so")),
                            tree.path(QStringLiteral("alone/libzephyne_cli_commands.so"))));
    const QString report = tree.path(QStringLiteral("report.pdf"));
    QProcess process;
    process.start(program, {QStringLiteral("diff"), QStringLiteral("--report"), report, left, right});
    process.waitForFinished(60000);
    // 2 sets the failure apart from 1, which the same diff returns when its report can be written.
    EXPECT_EQ(process.exitCode(), 2);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(errors.contains(report)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("libzephyne_cligui.so"))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(report));
}

// Copies the program alone. The command is folders because --version and plain text diffs are
// answered without the subcommands module and would not notice that it is missing.
TEST_F(ZPCliLeanStart, a_run_without_the_subcommands_module_names_the_module)
{
    const QString program = tree.path(QStringLiteral("alone/zephyne-cli"));
    QDir().mkpath(tree.path(QStringLiteral("alone")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZP_CLI_PATH), program));
    QProcess process;
    process.start(program, {QStringLiteral("folders"), tree.path(QStringLiteral("left")), tree.path(QStringLiteral("right"))});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 2);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("libzephyne_cli_commands.so: the module is missing"))) << errors.toStdString();
}
