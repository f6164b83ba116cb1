/*
 * Builds small folder trees with known contents and times, runs the duplicates command on them and
 * checks its JSON, its readable listing and its messages. jsonOf turns standard output into an
 * object and pathsOf takes a group's paths in printed order, which shows the copy that leads.
 * Modification times decide which copy is kept, so a tree is filled first and its times are set
 * afterwards; a later write would renew them. Wrong arguments go through one parameterized test
 * that expects status 2 and a single line with the reason.
 */
#include "ZPCliRun.h"

#include "support/ZPTempTree.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A function that returns a value cannot use ASSERT, so a parse error is recorded as a failure and
// an empty object comes back, from which later lookups read defaults. Text after the JSON document
// is a parse error too, so stray output on standard output fails here.
QJsonObject jsonOf(const ZPCliRun &run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.out.toStdString();
    return document.object();
}

// Keeps the order of the files array, because callers rely on the first path being the copy to
// keep.
QStringList pathsOf(const QJsonObject &group)
{
    QStringList paths;
    for (const QJsonValue &file : group.value(QStringLiteral("files")).toArray())
        paths.append(file.toObject().value(QStringLiteral("path")).toString());
    return paths;
}

} // namespace

TEST(CliDuplicates, json_lists_groups_with_the_kept_copy_first_and_the_totals)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("a/photo.jpg"), QByteArray(3000, 'p'));
    tree.write(QStringLiteral("b/photo copy.jpg"), QByteArray(3000, 'p'));
    tree.write(QStringLiteral("b/notes.md"), "same notes");
    tree.write(QStringLiteral("a/notes.md"), "same notes");
    tree.write(QStringLiteral("a/notes-old.md"), "same notes");
    tree.write(QStringLiteral("a/unique.txt"), "nothing like it");
    // Whole seconds matter: the ISO text read back below carries no fraction, and the comparison
    // with base would fail if base had one. UTC keeps the time zone of the machine out of it.
    const QDateTime base(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    tree.setModified(QStringLiteral("a/photo.jpg"), base);
    tree.setModified(QStringLiteral("b/photo copy.jpg"), base.addDays(1));
    // Three days before base makes this the oldest of the three notes, so it must lead its group.
    tree.setModified(QStringLiteral("a/notes-old.md"), base.addDays(-3));
    tree.setModified(QStringLiteral("a/notes.md"), base);
    tree.setModified(QStringLiteral("b/notes.md"), base.addDays(2));

    const ZPCliRun run = ZPCliRun::run({QStringLiteral("duplicates"), QStringLiteral("--json"), QStringLiteral("--keep"),
                               QStringLiteral("oldest"), tree.path(QStringLiteral("a")), tree.path(QStringLiteral("b"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QJsonObject json = jsonOf(run);
    const QJsonArray groups = json.value(QStringLiteral("groups")).toArray();
    ASSERT_EQ(groups.size(), 2);

    const QJsonObject photos = groups[0].toObject();
    EXPECT_EQ(photos.value(QStringLiteral("displayName")).toString(), QStringLiteral("photo.jpg"));
    // The content is just the letter p repeated, so it is the .jpg names that make this an image
    // group.
    EXPECT_EQ(photos.value(QStringLiteral("category")).toInt(), 1);
    EXPECT_EQ(photos.value(QStringLiteral("fileSize")).toInt(), 3000);
    EXPECT_EQ(pathsOf(photos), QStringList({tree.path(QStringLiteral("a/photo.jpg")), tree.path(QStringLiteral("b/photo copy.jpg"))}));
    const QJsonObject keptPhoto = photos.value(QStringLiteral("files")).toArray()[0].toObject();
    EXPECT_TRUE(keptPhoto.value(QStringLiteral("keep")).toBool());
    EXPECT_EQ(QDateTime::fromString(keptPhoto.value(QStringLiteral("modifiedDate")).toString(), Qt::ISODate), base);
    // The key of a group is the checksum that its files share.
    EXPECT_EQ(keptPhoto.value(QStringLiteral("sha256")).toString(), photos.value(QStringLiteral("groupKey")).toString());

    const QJsonObject notes = groups[1].toObject();
    EXPECT_EQ(notes.value(QStringLiteral("category")).toInt(), 4);
    EXPECT_EQ(pathsOf(notes).first(), tree.path(QStringLiteral("a/notes-old.md")));
    // One copy in each group stays, so one of two photos (3000) and two of three notes (10 bytes
    // each) can go. The stats below count the kept copies as well: 2 * 3000 = 6000 and 3 * 10 =
    // 30.
    EXPECT_EQ(json.value(QStringLiteral("reclaimableBytes")).toInteger(), 3000 + 2 * 10);
    const QJsonObject stats = json.value(QStringLiteral("stats")).toObject();
    EXPECT_EQ(stats.value(QStringLiteral("imageGroups")).toInt(), 1);
    EXPECT_EQ(stats.value(QStringLiteral("imageBytes")).toInteger(), 6000);
    EXPECT_EQ(stats.value(QStringLiteral("documentGroups")).toInt(), 1);
    EXPECT_EQ(stats.value(QStringLiteral("documentBytes")).toInteger(), 30);
    EXPECT_EQ(stats.value(QStringLiteral("otherGroups")).toInt(), 0);
}

// The copy to remove has a second name outside the scanned folder: removing
// the listed name frees nothing, and its link count says why.
TEST(CliDuplicates, copy_with_another_name_elsewhere_is_not_reclaimable)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("a/x.bin"), QByteArray(3000, 'x'));
    tree.write(QStringLiteral("a/y.bin"), QByteArray(3000, 'x'));
    tree.makeFolder(QStringLiteral("elsewhere"));
    tree.hardLink(QStringLiteral("elsewhere/y.bin"), QStringLiteral("a/y.bin"));
    const QDateTime base(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    tree.setModified(QStringLiteral("a/x.bin"), base);
    tree.setModified(QStringLiteral("a/y.bin"), base.addDays(1));
    // Oldest keeps x.bin and leaves y.bin as the copy to remove. Only a is scanned, so the second
    // name of y.bin shows in its link count and not as a third file.
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("duplicates"), QStringLiteral("--json"), QStringLiteral("--keep"),
                               QStringLiteral("oldest"), tree.path(QStringLiteral("a"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = jsonOf(run);
    const QJsonArray files = json.value(QStringLiteral("groups")).toArray()[0].toObject().value(QStringLiteral("files")).toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toObject().value(QStringLiteral("path")).toString(), tree.path(QStringLiteral("a/x.bin")));
    EXPECT_EQ(files[0].toObject().value(QStringLiteral("linkCount")).toInt(), 1);
    EXPECT_EQ(files[1].toObject().value(QStringLiteral("linkCount")).toInt(), 2);
    // Without the second name this would be 3000, the size of y.bin.
    EXPECT_EQ(json.value(QStringLiteral("reclaimableBytes")).toInteger(), 0);
}

TEST(CliDuplicates, readable_output_marks_the_copy_to_keep)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("one.txt"), "same");
    tree.write(QStringLiteral("two.txt"), "same");
    // Set back by a day because two writes in a row may get the same time. The run names no --keep
    // rule, and the newer two.txt is the one kept, so newest is the default.
    tree.setModified(QStringLiteral("one.txt"), QDateTime::currentDateTimeUtc().addDays(-1));
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("duplicates"), tree.root()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = QString::fromUtf8(run.out);
    // The heading names one.txt although two.txt is kept, so it does not follow the choice of
    // copy.
    EXPECT_TRUE(text.contains(QStringLiteral("2 copies of one.txt, 4 B (Documents), 4 B reclaimable"))) << text.toStdString();
    // The padding lines up the dates: "keep" with four spaces and "remove" with two both fill
    // eight places.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("  keep    [-0-9: ]+  .*/two\\.txt\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("  remove  [-0-9: ]+  .*/one\\.txt\n")))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("1 groups, 2 files, 4 B reclaimable\n"))) << text.toStdString();
}

// One byte formatter serves every subcommand: folders prints the same size
// of the same file the same way.
TEST(CliDuplicates, sizes_are_written_as_folders_writes_them)
{
    ZPTempTree tree;
    // 1536 / 1024 is 1.5, which must be printed as 1.50 KB by both commands. The names differ so
    // that folders lists one.bin as left only, with a dash for the size on the right.
    tree.write(QStringLiteral("a/one.bin"), QByteArray(1536, 'x'));
    tree.write(QStringLiteral("b/two.bin"), QByteArray(1536, 'x'));
    const ZPCliRun duplicates = ZPCliRun::run({QStringLiteral("duplicates"), tree.root()});
    EXPECT_TRUE(duplicates.out.contains("2 copies of one.bin, 1.50 KB (Others), 1.50 KB reclaimable\n"))
        << duplicates.out.toStdString();
    const ZPCliRun folders = ZPCliRun::run({QStringLiteral("folders"), tree.path(QStringLiteral("a")), tree.path(QStringLiteral("b"))});
    EXPECT_TRUE(folders.out.contains("Left only     1.50 KB          —  one.bin\n")) << folders.out.toStdString();
}

// Names with control characters, combining marks, emoji and bytes that are
// not UTF-8 still give one valid JSON document and a listing on one line each.
TEST(CliDuplicates, hostile_names_keep_json_valid_and_lines_whole)
{
    ZPTempTree tree;
    const QStringList names = {QStringLiteral("tab\tname"), QStringLiteral("new\nline"), QStringLiteral("e\u0301moji \U0001F600")};
    for (const QString &name : names)
        tree.write(name, "same");
    // A QString holds Unicode text and would not carry the bytes FF and FE unchanged, so this file
    // is made through the system calls with its raw name.
    const QByteArray invalid = QFile::encodeName(tree.root()) + "/bad\xFF\xFEname";
    const int descriptor = ::open(invalid.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, "same", 4), 4);
    ::close(descriptor);

    const ZPCliRun json = ZPCliRun::run({QStringLiteral("duplicates"), QStringLiteral("--json"), tree.root()});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray groups = jsonOf(json).value(QStringLiteral("groups")).toArray();
    ASSERT_EQ(groups.size(), 1);
    const QStringList paths = pathsOf(groups[0].toObject());
    // The three names above and the raw one. The raw one is only counted; how its name is spelled
    // in the JSON is left open.
    EXPECT_EQ(paths.size(), 4);
    for (const QString &name : names)
        EXPECT_TRUE(paths.contains(tree.path(name))) << name.toStdString();

    const ZPCliRun text = ZPCliRun::run({QStringLiteral("duplicates"), tree.root()});
    ASSERT_EQ(text.exitCode, 0);
    // The line feed in the name comes out as a backslash and an n; printed raw it would break the
    // entry into two lines.
    EXPECT_TRUE(text.out.contains("new\\nline")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("tab\\tname")) << text.out.toStdString();
}

struct TroubleCase {
    const char *name;
    QStringList arguments;  // after "duplicates"; "@" stands for the temporary folder
    const char *message;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as TroubleCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const TroubleCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

// Empty because it only carries the parameter; each case runs as a test of its own with a new
// tree.
class CliDuplicatesTrouble : public ::testing::TestWithParam<TroubleCase> {};

TEST_P(CliDuplicatesTrouble, exits_2_with_one_line_naming_the_reason)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("file.txt"), "x");
    QStringList arguments = {QStringLiteral("duplicates")};
    for (const QString &argument : GetParam().arguments)
        arguments.append(QString(argument).replace(QLatin1Char('@'), tree.root()));
    const ZPCliRun run = ZPCliRun::run(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDuplicatesTrouble,
    ::testing::Values(TroubleCase{"no_folder", {}, "needs at least one folder"},
                      TroubleCase{"missing_folder", {QStringLiteral("@/none")}, "No such file or directory"},
                      TroubleCase{"file_instead_of_folder", {QStringLiteral("@/file.txt")}, "is not a folder"},
                      TroubleCase{"bad_keep_value", {QStringLiteral("--keep"), QStringLiteral("smallest"), QStringLiteral("@")},
                                  "--keep takes newest, oldest or largest"},
                      TroubleCase{"unknown_option", {QStringLiteral("--fast"), QStringLiteral("@")}, "unknown option --fast"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CliDuplicates, unreadable_files_are_counted_on_the_last_line)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    ZPTempTree tree;
    tree.write(QStringLiteral("a.txt"), "same");
    tree.write(QStringLiteral("b.txt"), "same");
    tree.write(QStringLiteral("closed/c.txt"), "same");
    // Comes after the writes, because c.txt could not be created in a folder without permissions.
    tree.removePermissions(QStringLiteral("closed"));
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("duplicates"), QStringLiteral("--json"), tree.root()});
    // A folder that could not be read leaves the status at 0 here; the folders command gives 2 for
    // the same trouble.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(jsonOf(run).value(QStringLiteral("groups")).toArray().size(), 1);
    // Without trimmed() the final line feed would make the last piece empty.
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    EXPECT_TRUE(lines.last().endsWith("1 folder could not be read and was left out")) << run.err.toStdString();
}

TEST(CliDuplicates, progress_goes_to_standard_error_when_asked)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("a.txt"), "same");
    tree.write(QStringLiteral("b.txt"), "same");
    const ZPCliRun quiet = ZPCliRun::run({QStringLiteral("duplicates"), QStringLiteral("--json"), tree.root()});
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
    const ZPCliRun shown = ZPCliRun::run({QStringLiteral("duplicates"), QStringLiteral("--json"), QStringLiteral("--progress"), tree.root()});
    EXPECT_TRUE(shown.err.contains("Finishing…")) << shown.err.toStdString();
    // The progress text must stay out of standard output, or the JSON would no longer parse.
    EXPECT_EQ(jsonOf(shown).value(QStringLiteral("groups")).toArray().size(), 1);
}
