/*
 * Runs the meta command on sample files and checks the media facts it reports, once as JSON and
 * once as text. A small runner collects the exit code and standard output, and a helper flattens
 * the JSON rows into lines that can be compared as strings. The last test takes a file that is not
 * media and expects no rows at all.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kMediaFolder = QStringLiteral(ZP_SOURCE_DIR "/tests/extract/data/media/");

struct MetaRun {
    int exitCode = -1;
    QByteArray out;
};

MetaRun runMeta(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZP_CLI_PATH), QStringList{QStringLiteral("meta")} + arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput()};
}

// Turns each row into "label = value", keeping the program's order so that tests can check the
// first and last row. A missing "media" array gives an empty list.
QStringList mediaLines(const QJsonObject &meta)
{
    QStringList lines;
    for (const QJsonValue &row : meta.value(QStringLiteral("media")).toArray())
        lines.append(row[QStringLiteral("label")].toString() + QStringLiteral(" = ") + row[QStringLiteral("value")].toString());
    return lines;
}

} // namespace

TEST(ZPCliMetaMedia, json_media_rows_of_a_portrait_video)
{
    // --hash is needed for the SHA-256 row, which is expected after all the other rows.
    const MetaRun run = runMeta({QStringLiteral("--json"), QStringLiteral("--hash"), kMediaFolder + QStringLiteral("portrait.mp4")});
    ASSERT_EQ(run.exitCode, 0);
    const QStringList lines = mediaLines(QJsonDocument::fromJson(run.out).object());
    ASSERT_FALSE(lines.isEmpty()) << run.out.constData();
    EXPECT_EQ(lines.first(), QStringLiteral("Kind = Video"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Dimensions = 1080 × 1920"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Video codec = H.264"))) << lines.join(u'\n').toStdString();
    // The row is expected even without a position; a dash takes the place of the value.
    EXPECT_TRUE(lines.contains(QStringLiteral("GPS = \u2014"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("SHA-256 = "))) << lines.join(u'\n').toStdString();
}

TEST(ZPCliMetaMedia, text_output_lists_media_rows_after_the_attributes)
{
    const MetaRun run = runMeta({kMediaFolder + QStringLiteral("photo.jpg")});
    ASSERT_EQ(run.exitCode, 0);
    const QString out = QString::fromUtf8(run.out);
    // The first blank line parts the attributes from the media rows. It must come after some text,
    // hence greater than 0, and adding 2 skips both line feeds so that the rest starts at the
    // first media label.
    const qsizetype gap = out.indexOf(QStringLiteral("\n\n"));
    ASSERT_GT(gap, 0) << run.out.constData();
    const QString media = out.mid(gap + 2);
    EXPECT_TRUE(media.startsWith(QStringLiteral("Kind"))) << run.out.constData();
    EXPECT_TRUE(media.contains(QStringLiteral("Exposure time"))) << run.out.constData();
    EXPECT_TRUE(media.contains(QStringLiteral("48.85840° N, 2.29450° E  ·  35 m"))) << run.out.constData();
}

TEST(ZPCliMetaMedia, files_that_are_not_media_have_no_media_rows)
{
    const MetaRun run = runMeta({QStringLiteral("--json"), kMediaFolder + QStringLiteral("README.md")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(run.out).object().value(QStringLiteral("media")).toArray().isEmpty());
}
