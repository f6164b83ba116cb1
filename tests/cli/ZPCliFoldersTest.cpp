/*
 * Runs the folders command on two temporary folders and checks its exit status, its text or JSON,
 * and what it left on disk. A fixture gives each test a tree of its own with an empty left and
 * right folder, so a test adds just the entries it is about. Reports and merge targets go beside
 * those two folders, where they cannot enter the comparison. Status 0 means alike, 1 differing and
 * 2 trouble, and trouble wins where both apply. The copy tests look at the disk after the run,
 * because the status and the JSON describe the comparison made before copying.
 */
#include "ZPCliRun.h"

#include "support/ZPTempTree.h"
#include "support/ZPWithoutAccessOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Parses the whole of standard output as one document, so a stray line before or after the JSON is
// recorded as a failure. The object is then empty and later lookups give defaults.
QJsonObject jsonOf(const ZPCliRun &run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    return document.object();
}

// GoogleTest builds a new object for each test, so no tree is shared. Both folders are made before
// the test body runs, because several tests put nothing in one of them and a missing operand would
// be trouble.
class CliFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.makeFolder(QStringLiteral("left"));
        tree.makeFolder(QStringLiteral("right"));
    }
    QString left() const { return tree.path(QStringLiteral("left")); }
    QString right() const { return tree.path(QStringLiteral("right")); }

    ZPTempTree tree;
};

TEST_F(CliFolders, identical_folders_exit_zero_and_differing_ones_exit_one)
{
    tree.write(QStringLiteral("left/a.txt"), "same");
    tree.write(QStringLiteral("right/a.txt"), "same");
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("folders"), left(), right()}).exitCode, 0);
    // An empty folder on one side is enough for status 1, although no file differs. The listing
    // marks it as a folder with a slash after the name.
    tree.makeFolder(QStringLiteral("right/empty-only-here"));
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), left(), right()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("Right only")) << run.out.constData();
    EXPECT_TRUE(run.out.contains("empty-only-here/")) << run.out.constData();
}

TEST_F(CliFolders, operand_that_is_missing_or_not_a_folder_is_trouble_naming_it)
{
    const QString missing = tree.path(QStringLiteral("nowhere"));
    // The missing folder stands on the left and the plain file on the right, so both operands are
    // tested; the last run gives a single operand.
    ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), missing, right()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(missing.toUtf8())) << run.err.constData();
    const QString file = tree.write(QStringLiteral("file.txt"), "x");
    run = ZPCliRun::run({QStringLiteral("folders"), left(), file});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("is not a folder")) << run.err.constData();
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("folders"), left()}).exitCode, 2);
}

TEST_F(CliFolders, json_lists_counts_and_nodes_in_report_order)
{
    // The sizes make each change visible in the net figure, right minus left: a.txt grows from 10
    // to 12 (+2), b.txt with 2 bytes is gone (-2) and c.txt adds 1, which leaves 1.
    tree.write(QStringLiteral("left/docs/a.txt"), QByteArray(10, 'a'));
    tree.write(QStringLiteral("right/docs/a.txt"), QByteArray(12, 'a'));
    tree.write(QStringLiteral("left/b.txt"), "bb");
    tree.write(QStringLiteral("right/c.txt"), "c");
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--json"), left(), right()});
    EXPECT_EQ(run.exitCode, 1);
    const QJsonObject json = jsonOf(run);
    EXPECT_EQ(json.value(QLatin1String("left")).toString(), left());
    // The folder docs is a node but is not counted: the list below has four nodes for these three
    // files.
    EXPECT_EQ(json.value(QLatin1String("totalCount")).toInteger(), 3);
    EXPECT_EQ(json.value(QLatin1String("differentCount")).toInteger(), 1);
    EXPECT_EQ(json.value(QLatin1String("leftOnlyCount")).toInteger(), 1);
    EXPECT_EQ(json.value(QLatin1String("rightOnlyCount")).toInteger(), 1);
    EXPECT_EQ(json.value(QLatin1String("netSizeChange")).toInteger(), 1);
    const QJsonArray nodes = json.value(QLatin1String("nodes")).toArray();
    QStringList order;
    for (const QJsonValue &node : nodes)
        order.append(node.toObject().value(QLatin1String("relativePath")).toString());
    // A folder stands before its own contents, and docs with its contents comes before the files
    // beside it, although "b.txt" sorts before "docs".
    EXPECT_EQ(order, (QStringList{QStringLiteral("docs"), QStringLiteral("docs/a.txt"), QStringLiteral("b.txt"),
                                  QStringLiteral("c.txt")}));
    const QJsonObject folder = nodes.at(0).toObject();
    EXPECT_TRUE(folder.value(QLatin1String("isDirectory")).toBool());
    EXPECT_EQ(folder.value(QLatin1String("status")).toInteger(), 1);
    const QJsonObject rightOnly = nodes.at(3).toObject();
    // isNull() is true for a null that was written and false for a key that is absent, so leftPath
    // must be present even when there is no left item.
    EXPECT_TRUE(rightOnly.value(QLatin1String("leftPath")).isNull());
    EXPECT_EQ(rightOnly.value(QLatin1String("rightPath")).toString(), tree.path(QStringLiteral("right/c.txt")));
    EXPECT_EQ(rightOnly.value(QLatin1String("rightSize")).toInteger(), 1);
}

TEST_F(CliFolders, json_paths_follow_links_and_the_spelling_of_each_side)
{
    tree.write(QStringLiteral("outside/inner.txt"), "i");
    // On the left linked is a link to a folder outside, on the right a real folder. Followed, both
    // hold the same inner.txt.
    tree.symlink(QStringLiteral("left/linked"), tree.path(QStringLiteral("outside")));
    tree.write(QStringLiteral("right/linked/inner.txt"), "i");
    // Notes and notes must be paired despite the capital letter. The relative path takes the left
    // spelling, while leftPath and rightPath keep the spelling of their own side.
    tree.write(QStringLiteral("left/Notes/n.txt"), "n");
    tree.write(QStringLiteral("right/notes/n.txt"), "n");
    tree.write(QStringLiteral("left/z.txt"), "z");
    tree.write(QStringLiteral("right/z.txt"), "z");
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--json"),
                                        QStringLiteral("--follow-symlinks"), left(), right()});
    // Status 0 shows that neither the link nor the capital letter counts as a difference.
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    QHash<QString, QJsonObject> byRelative;
    for (const QJsonValue &node : jsonOf(run).value(QLatin1String("nodes")).toArray())
        byRelative.insert(node.toObject().value(QLatin1String("relativePath")).toString(), node.toObject());
    // The tool gives the resolved target of the link. The temporary folder may itself be reached
    // through a link, so the expected path has to be resolved as well.
    const QString outside = QDir(tree.path(QStringLiteral("outside"))).canonicalPath();
    const struct {
        const char *relative;
        QString leftPath;
        QString rightPath;
    } cases[] = {
        {"linked", outside, tree.path(QStringLiteral("right/linked"))},
        {"linked/inner.txt", outside + QStringLiteral("/inner.txt"), tree.path(QStringLiteral("right/linked/inner.txt"))},
        {"Notes/n.txt", tree.path(QStringLiteral("left/Notes/n.txt")), tree.path(QStringLiteral("right/notes/n.txt"))},
        {"z.txt", tree.path(QStringLiteral("left/z.txt")), tree.path(QStringLiteral("right/z.txt"))},
    };
    for (const auto &expected : cases) {
        // A node that is not in the hash gives an empty object, whose empty paths fail both checks
        // with the relative path in the message.
        const QJsonObject node = byRelative.value(QString::fromUtf8(expected.relative));
        EXPECT_EQ(node.value(QLatin1String("leftPath")).toString(), expected.leftPath) << expected.relative;
        EXPECT_EQ(node.value(QLatin1String("rightPath")).toString(), expected.rightPath) << expected.relative;
    }
}

// The folders that could not be read are named on standard error and in the
// JSON, and make the status 2 as diff -r does, though the readable parts match.
TEST_F(CliFolders, unreadable_folders_are_named_and_make_the_status_trouble)
{
    for (const char *side : {"left", "right"}) {
        tree.write(QStringLiteral("%1/locked/a.txt").arg(QLatin1String(side)), "a");
        tree.write(QStringLiteral("%1/open/b.txt").arg(QLatin1String(side)), "b");
    }
    tree.removePermissions(QStringLiteral("left/locked"));
    tree.removePermissions(QStringLiteral("right/locked"));
    // Declared outside the callback so that the results outlast it and are checked after it has
    // ended.
    ZPCliRun text;
    ZPCliRun json;
    runWithoutAccessOverride([&] {
        text = ZPCliRun::run({QStringLiteral("folders"), left(), right()});
        json = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--json"), left(), right()});
    });
    EXPECT_EQ(text.exitCode, 2) << text.err.constData();
    const QList<QByteArray> lines = text.err.trimmed().split('\n');
    // One line for each of the two locked folders, the left one first, and a closing line with the
    // count.
    ASSERT_EQ(lines.size(), 3) << text.err.constData();
    EXPECT_EQ(lines[0], ("zephyne-cli: " + left() + "/locked: Permission denied").toUtf8());
    EXPECT_EQ(lines[2], QByteArray("zephyne-cli: 2 folders could not be read and were left out"));
    // Both locked folders hold the same a.txt, but nobody could read it, so the pair is listed as
    // different and not taken for equal.
    EXPECT_TRUE(text.out.contains("Different      folder     folder  locked/\n")) << text.out.constData();

    EXPECT_EQ(json.exitCode, 2);
    const QJsonArray unreadable = jsonOf(json).value(QLatin1String("unreadable")).toArray();
    ASSERT_EQ(unreadable.size(), 2);
    const QJsonObject first = unreadable.at(0).toObject();
    EXPECT_EQ(first.value(QLatin1String("path")).toString(), left() + QStringLiteral("/locked"));
    EXPECT_EQ(first.value(QLatin1String("reason")).toString(), QStringLiteral("Permission denied"));
    EXPECT_TRUE(first.value(QLatin1String("isFolder")).toBool());
}

// Writing the report starts Qt's offscreen platform, which warns when there
// is no runtime folder; none of that may reach the tool's standard error.
TEST_F(CliFolders, report_leaves_standard_error_to_the_tool_alone)
{
    tree.write(QStringLiteral("left/a.txt"), "a");
    QProcess process;
    // The process is started directly because this test needs an environment of its own: a copy of
    // the current one with a single variable taken out, so the rest stays as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZP_CLI_PATH),
                  {QStringLiteral("folders"), QStringLiteral("--report"), tree.path(QStringLiteral("report.pdf")), left(), right()});
    ASSERT_TRUE(process.waitForFinished(60000));
    // The report changes nothing about the status: a.txt exists on the left only, so it is 1.
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
    EXPECT_TRUE(QFile::exists(tree.path(QStringLiteral("report.pdf"))));
}

TEST_F(CliFolders, hidden_entries_follow_the_flag)
{
    tree.write(QStringLiteral("left/.secret"), "x");
    // Without the flag .secret is left out and the two folders count as alike; the same tree gives
    // 1 once the flag lets it in.
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("folders"), left(), right()}).exitCode, 0);
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--include-hidden"), left(), right()}).exitCode, 1);
}

TEST_F(CliFolders, copy_to_right_copies_and_json_describes_the_comparison_before_it)
{
    // The right side has no folder named only, so the copy has to create it along with the file.
    tree.write(QStringLiteral("left/only/a.txt"), "a");
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--json"), QStringLiteral("--copy-to-right"), left(), right()});
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    EXPECT_EQ(jsonOf(run).value(QLatin1String("leftOnlyCount")).toInteger(), 1);
    EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("right/only/a.txt"))));
    // A second run is needed to see that the sides now match, since the first one still reported
    // 1.
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("folders"), left(), right()}).exitCode, 0);
}

TEST_F(CliFolders, copy_to_left_copies_right_only_items)
{
    tree.write(QStringLiteral("right/new.txt"), "n");
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--copy-to-left"), left(), right()}).exitCode, 1);
    EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("left/new.txt"))));
}

TEST_F(CliFolders, merge_creates_a_uniquely_named_folder_and_prints_its_path)
{
    tree.write(QStringLiteral("left/a.txt"), "a");
    // The two files share a name but not their content, so the merge must keep both. The right one
    // gets " (from right)" before its extension: a.txt becomes "a (from right).txt".
    tree.write(QStringLiteral("right/a.txt"), "bb");
    const QString into = tree.makeFolder(QStringLiteral("into"));
    const ZPCliRun first = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--merge"), into, left(), right()});
    EXPECT_EQ(first.exitCode, 1) << first.err.constData();
    EXPECT_TRUE(first.out.contains((into + QStringLiteral("/left-right-merged\n")).toUtf8())) << first.out.constData();
    EXPECT_TRUE(QFileInfo::exists(into + QStringLiteral("/left-right-merged/a (from right).txt")));
    // The same command again finds left-right-merged taken and must go on to "left-right-merged 2"
    // without touching the first. With --json the path stands in the object and not on a line of
    // its own.
    const ZPCliRun second = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--json"), QStringLiteral("--merge"), into, left(), right()});
    EXPECT_EQ(jsonOf(second).value(QLatin1String("mergedFolder")).toString(), into + QStringLiteral("/left-right-merged 2"));
}

TEST_F(CliFolders, merge_into_a_missing_folder_is_trouble)
{
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--merge"), tree.path(QStringLiteral("nowhere")), left(), right()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("nowhere")) << run.err.constData();
}

TEST_F(CliFolders, only_one_action_at_a_time)
{
    // Each of the two options works alone in the tests above, so the status comes from giving them
    // together.
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--copy-to-right"), QStringLiteral("--copy-to-left"), left(), right()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.isEmpty());
}

TEST_F(CliFolders, copy_failure_is_trouble_naming_the_path_and_reason)
{
    tree.write(QStringLiteral("left/a.txt"), "a");
    // A left-only folder holding a named pipe cannot be copied; the other
    // item still is, and nothing half-copied is left in the right folder.
    tree.makeFolder(QStringLiteral("left/odd"));
    // Opening a named pipe for reading waits until someone opens it for writing, so a copy that
    // treated it as a plain file would hang. mkfifo takes the name as bytes, hence encodeName.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("left/odd/pipe"))).constData(), 0600), 0);
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--copy-to-right"), left(), right()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("pipe")) << run.err.constData();
    EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("right/a.txt"))));
    EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("right/odd"))));
}

TEST_F(CliFolders, report_is_written_and_a_bad_report_path_is_trouble)
{
    tree.write(QStringLiteral("left/a.txt"), "a");
    const QString pdf = tree.path(QStringLiteral("out.pdf"));
    EXPECT_EQ(ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--report"), pdf, left(), right()}).exitCode, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF begins with these four bytes, which tells a real report from an empty or cut-off file;
    // its contents are not looked at here.
    EXPECT_TRUE(file.read(4) == "%PDF");
    // The path leads through a regular file, so it cannot be created, and the message must name it
    // in full.
    const QString bad = tree.write(QStringLiteral("plain"), "x") + QStringLiteral("/out.pdf");
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--report"), bad, left(), right()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(bad.toUtf8())) << run.err.constData();
}

} // namespace
