#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The engine library links Qt Core and Gui only, but Qt puts its whole include
// folder on the path, so a widget header would still compile there. Catch it.
TEST(EngineIndependence, engine_folders_include_no_widget_or_multimedia_header)
{
    const QStringList engineFolders = {QStringLiteral("store"), QStringLiteral("textdiff"),
                                       QStringLiteral("foldercompare"), QStringLiteral("duplicates"),
                                       QStringLiteral("extract")};
    const QRegularExpression interfaceInclude(
        QStringLiteral(R"(^\s*#\s*include\s*[<"](QtWidgets/|QtMultimedia|Q(Widget|Application|MainWindow|Dialog|MessageBox|Label|PushButton|TreeView|TableView|MediaPlayer)\b))"),
        QRegularExpression::MultilineOption);
    int filesRead = 0;
    for (const QString &folder : engineFolders) {
        QDirIterator files(QStringLiteral(ZP_SOURCE_DIR "/src/") + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains(QLatin1String("/view/")))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
            ++filesRead;
            const QRegularExpressionMatch match = interfaceInclude.match(QString::fromUtf8(file.readAll()));
            EXPECT_FALSE(match.hasMatch()) << qPrintable(path) << " includes " << qPrintable(match.captured(0));
        }
    }
    EXPECT_GT(filesRead, 0) << "no engine source found under " ZP_SOURCE_DIR;
}
