#include "support/ZPTempTree.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct OperandCase {
    const char *name;
    QStringList arguments;  // {fifo} stands for the fifo's path
};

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
