/*
 * Checks the facts that the meta command gives as JSON for a small text file with known content,
 * then how it treats a folder and a path that does not exist. Most facts are read from top-level
 * keys, while the labelled rows under "attributes" are searched by a helper. Each test runs the
 * program on its own temporary tree.
 */
#include "ZPCliRun.h"

#include "support/ZPTempTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Returns the value of the first row with this label. Without such a row the result is a null
// string, which fails a comparison with the expected text.
QString attribute(const QJsonObject &meta, const char *label)
{
    for (const QJsonValue &row : meta.value(QStringLiteral("attributes")).toArray()) {
        if (row.toObject().value(QStringLiteral("label")).toString() == QLatin1String(label))
            return row.toObject().value(QStringLiteral("value")).toString();
    }
    return QString();
}

} // namespace

TEST(ZPCliMeta, json_facts_with_digest_and_text_statistics)
{
    ZPTempTree tree;
    // The size, line count and digest below all follow from this text: 4 + 4 + 6 = 14 bytes and
    // three lines. Changing it means changing all three.
    const QString path = tree.write("three.txt", "one\ntwo\nthree\n");
    const ZPCliRun run = ZPCliRun::run({QStringLiteral("meta"), QStringLiteral("--hash"), QStringLiteral("--text-stats"),
                            QStringLiteral("--json"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject meta = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(meta.value(QStringLiteral("path")).toString(), path);
    EXPECT_EQ(meta.value(QStringLiteral("displayName")).toString(), QStringLiteral("three.txt"));
    EXPECT_EQ(meta.value(QStringLiteral("fileSize")).toInteger(), 14);
    EXPECT_EQ(meta.value(QStringLiteral("lineCount")).toInteger(), 3);
    EXPECT_EQ(meta.value(QStringLiteral("encodingName")).toString(), QStringLiteral("UTF-8"));
    EXPECT_EQ(meta.value(QStringLiteral("sha256")).toString(),
              QStringLiteral("b6285c57e8797db5d4c51c80d6f11938afda9b11c6a003549709189e9b4b92a2"));
    // The time differs from run to run, so only its form is checked: whole seconds and a numeric
    // offset such as +02:00. A final "Z" would not match.
    EXPECT_TRUE(meta.value(QStringLiteral("modifiedDate")).toString().contains(QRegularExpression(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))));
    EXPECT_EQ(attribute(meta, "Name"), QStringLiteral("three.txt"));
    EXPECT_TRUE(meta.value(QStringLiteral("media")).toArray().isEmpty());
}

TEST(ZPCliMeta, folder_and_missing_operands)
{
    ZPTempTree tree;
    const ZPCliRun folder = ZPCliRun::run({QStringLiteral("meta"), QStringLiteral("--hash"), QStringLiteral("--json"), tree.root()});
    ASSERT_EQ(folder.exitCode, 0) << folder.err.constData();
    const QJsonObject meta = QJsonDocument::fromJson(folder.out).object();
    EXPECT_TRUE(meta.value(QStringLiteral("isDirectory")).toBool());
    // A folder has no digest even though --hash is given. The key must still be there with the
    // value null, since isNull() is false for an absent key.
    EXPECT_TRUE(meta.value(QStringLiteral("sha256")).isNull());
    const ZPCliRun missing = ZPCliRun::run({QStringLiteral("meta"), tree.path("gone")});
    EXPECT_EQ(missing.exitCode, 2);
    // The failure is told on standard error alone, so a reader of standard output gets no partial
    // facts.
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("gone: No such file or directory")) << missing.err.constData();
}
