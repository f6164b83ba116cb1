/*
 * Runs the built command-line program on awkward operands and checks its exit code and output. One
 * parameterised test puts a fifo where a command expects a file and wants a prompt refusal with
 * one exact message. The other test creates files whose names are not valid UTF-8 and follows
 * those names through the text output of folders and the JSON of folders and duplicates. Each test
 * builds its own temporary tree, so no case depends on another.
 */
#include "ZPCliRun.h"

#include "support/ZPTempTree.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct OperandCase {
    // Also becomes the suffix of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char *name;
    // {text} stands in the same way for a regular file, so that a case can put a readable operand
    // beside the fifo.
    QStringList arguments;  // {fifo} stands for the fifo's path
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const OperandCase &testCase, std::ostream *out) { *out << testCase.name; }

class ZPCliNonRegularOperand : public ::testing::TestWithParam<OperandCase> {};

} // namespace

// A fifo (or a device) in a file's place is refused before anything reads it:
// reading a fifo waits for a writer that never comes.
TEST_P(ZPCliNonRegularOperand, is_refused_at_once_with_the_reason)
{
    ZPTempTree tree;
    const QString fifo = tree.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString text = tree.write(QStringLiteral("a.txt"), "a\n");
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("{fifo}"), fifo);
    arguments.replaceInStrings(QStringLiteral("{text}"), text);
    QProcess process;
    process.start(QStringLiteral(ZP_CLI_PATH), arguments);
    // The ten-second limit turns a hang into a failure. The result is kept in a variable so that
    // the child is killed before ASSERT_TRUE leaves the test.
    const bool finished = process.waitForFinished(10000);
    if (!finished)
        process.kill();
    ASSERT_TRUE(finished) << "zephyne-cli waited on the fifo";
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              QStringLiteral("zephyne-cli: %1: is not a regular file (a pipe, device or socket)\n").arg(fifo));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ZPCliNonRegularOperand,
    ::testing::Values(OperandCase{"diff", {QStringLiteral("diff"), QStringLiteral("{text}"), QStringLiteral("{fifo}")}},
                      OperandCase{"text", {QStringLiteral("text"), QStringLiteral("{fifo}")}},
                      OperandCase{"kind", {QStringLiteral("kind"), QStringLiteral("{fifo}")}},
                      OperandCase{"meta_hash", {QStringLiteral("meta"), QStringLiteral("--hash"), QStringLiteral("{fifo}")}}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// Writes a file under a name given as raw bytes (not valid UTF-8).
void writeRawName(const QString &folder, const QByteArray &name, const QByteArray &content)
{
    // Only the folder goes through Qt's encoding. The name is appended as bytes and handed to
    // open(), because a QString could not carry these bytes unchanged.
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, content.constData(), size_t(content.size())), content.size());
    ::close(descriptor);
}

// The values under key, sorted.
QStringList valuesOf(const QJsonArray &array, const QString &key)
{
    QStringList values;
    for (const QJsonValue &value : array)
        values.append(value.toObject().value(key).toString());
    // Sorting frees the comparison from the order in which the program lists entries. An entry
    // without the key adds an empty string, so it still shows up as a mismatch.
    values.sort();
    return values;
}

} // namespace

// Two names that differ only in bytes that are not UTF-8 must not print alike.
TEST(ZPCliUndecodableNames, keep_apart_in_text_and_carry_their_exact_bytes_in_json)
{
    ZPTempTree tree;
    const QString left = tree.makeFolder(QStringLiteral("left"));
    tree.makeFolder(QStringLiteral("right"));
    // The two "bad" names hold the same two odd bytes in swapped order. Their equal content makes
    // them one duplicates group, while "other" keeps the third file out of it.
    writeRawName(left, "bad\xff\xfename.txt", "same");
    writeRawName(left, "bad\xfe\xffname.txt", "same");
    writeRawName(left, "back\\slash\xff", "other");

    const ZPCliRun text = ZPCliRun::run({QStringLiteral("folders"), left, tree.path(QStringLiteral("right"))});
    EXPECT_TRUE(text.out.contains("bad\\xff\\xfename.txt\n")) << text.out.constData();
    EXPECT_TRUE(text.out.contains("bad\\xfe\\xffname.txt\n")) << text.out.constData();

    const ZPCliRun json = ZPCliRun::run({QStringLiteral("folders"), QStringLiteral("--json"), left, tree.path(QStringLiteral("right"))});
    const QJsonArray nodes = QJsonDocument::fromJson(json.out).object().value(QStringLiteral("nodes")).toArray();
    EXPECT_EQ(valuesOf(nodes, QStringLiteral("name")),
              QStringList({QStringLiteral("back\\slash\\xff"), QStringLiteral("bad\\xfe\\xffname.txt"),
                           QStringLiteral("bad\\xff\\xfename.txt")}));
    // Here the backslash itself is escaped as \x5c, which "name" above leaves as it is. A real
    // backslash therefore cannot be mistaken for the start of an escaped byte.
    EXPECT_EQ(valuesOf(nodes, QStringLiteral("nameBytes")),
              QStringList({QStringLiteral("back\\x5cslash\\xff"), QStringLiteral("bad\\xfe\\xffname.txt"),
                           QStringLiteral("bad\\xff\\xfename.txt")}));

    const ZPCliRun duplicates = ZPCliRun::run({QStringLiteral("duplicates"), QStringLiteral("--json"), left});
    const QJsonArray files = QJsonDocument::fromJson(duplicates.out)
                                 .object().value(QStringLiteral("groups")).toArray()[0].toObject()
                                 .value(QStringLiteral("files")).toArray();
    EXPECT_EQ(valuesOf(files, QStringLiteral("pathBytes")), QStringList({left + QStringLiteral("/bad\\xfe\\xffname.txt"),
                                  left + QStringLiteral("/bad\\xff\\xfename.txt")}));
}
