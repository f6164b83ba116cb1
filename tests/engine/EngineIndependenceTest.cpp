#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QStringList kEngineFolders = {QStringLiteral("core"),          QStringLiteral("store"),
                                    QStringLiteral("textdiff"),      QStringLiteral("foldercompare"),
                                    QStringLiteral("duplicates"),    QStringLiteral("extract")};

struct SourceFile {
    QString path;
    QString text;
};

// Every header and source of the folders below src/, leaving out the views
// that live inside an engine folder.
std::vector<SourceFile> sourcesOf(const QStringList &folders)
{
    std::vector<SourceFile> sources;
    for (const QString &folder : folders) {
        QDirIterator files(QStringLiteral(ZP_SOURCE_DIR "/src/") + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains(QLatin1String("/view/")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                sources.push_back({path, QString::fromUtf8(file.readAll())});
        }
    }
    return sources;
}

void expectNoInclude(const std::vector<SourceFile> &sources, const QRegularExpression &forbidden)
{
    ASSERT_FALSE(sources.empty()) << "no source found under " ZP_SOURCE_DIR;
    for (const SourceFile &source : sources) {
        const QRegularExpressionMatch match = forbidden.match(source.text);
        EXPECT_FALSE(match.hasMatch()) << qPrintable(source.path) << " includes " << qPrintable(match.captured(0));
    }
}

} // namespace

// The engine library links Qt Core and Gui only, but Qt puts its whole include
// folder on the path, so a widget header would still compile there. Catch it.
TEST(EngineIndependence, engine_folders_include_no_widget_or_multimedia_header)
{
    expectNoInclude(sourcesOf(kEngineFolders),
                    QRegularExpression(QStringLiteral(R"(^\s*#\s*include\s*[<"](QtWidgets/|QtMultimedia|Q(Widget|Application|MainWindow|Dialog|MessageBox|Label|PushButton|TreeView|TableView|MediaPlayer)\b))"),
                                       QRegularExpression::MultilineOption));
}

// The engines and the command-line tool stand below the interface: nothing
// of the program's windows, sections or views may reach into them.
TEST(EngineIndependence, engine_and_cli_folders_include_nothing_of_the_interface)
{
    expectNoInclude(sourcesOf(kEngineFolders + QStringList{QStringLiteral("cli")}),
                    QRegularExpression(QStringLiteral(R"(^\s*#\s*include\s*"((ui|app|filecompare)/|[^"]*\bview/))"),
                                       QRegularExpression::MultilineOption));
}
