// The Duplicate Finder's main-thread work with about 9,000 groups listed: a
// chip click, a group selection and an auto-select, each with the lists and
// texts they refresh. Also the time from starting a scan until the groups
// are listed, next to `zephyne-cli duplicates --json` on the same folder.
// The folder is a generated tree of 9,000 pairs of small files in six
// categories, or the folder named by ZP_BENCH_DUPLICATES.

#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/view/ZPDuplicateFinderViewController.h"
#include "duplicates/view/ZPGroupTableView.h"
#include "store/ZPAppSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kGroupCount = 9000;
constexpr int kFoldersOfGroups = 50;

const char *const kExtensions[] = {"jpg", "mp4", "mp3", "pdf", "zip", "dat"};

// Two copies of each group's content, every group a different size.
void writeGroups(const QString &root)
{
    for (int group = 0; group < kGroupCount; ++group) {
        const QString folder = QStringLiteral("%1/set%2").arg(root).arg(group % kFoldersOfGroups);
        QDir().mkpath(folder);
        const QByteArray content = QByteArray::number(group).repeated(group % 97 + 3) + QByteArray::number(group * 7919);
        for (int copy = 0; copy < 2; ++copy) {
            QFile file(QStringLiteral("%1/file%2_%3.%4").arg(folder).arg(group).arg(copy).arg(kExtensions[group % 6]));
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
    }
}

struct Fixture {
    QTemporaryDir tree;
    QString folder;
    bool isGenerated = false;
    std::unique_ptr<ZPDuplicateFinderViewController> controller;
};

Fixture *fixture = nullptr;

bool waitUntilListed(ZPDuplicateFinderViewController &controller)
{
    return QTest::qWaitFor([&controller] { return !controller.isScanning(); }, 600'000);
}

void chipClick(benchmark::State &state)
{
    ZPDuplicateFinderViewController &controller = *fixture->controller;
    for (auto _ : state)
        controller.categoryClicked(ZPDuplicateEngine::kCategoryImages);
    state.counters["groups"] = double(controller.state().allGroups().size());
}
BENCHMARK(chipClick)->Unit(benchmark::kMillisecond);

void groupSelection(benchmark::State &state)
{
    ZPDuplicateFinderViewController &controller = *fixture->controller;
    ZPGroupTableView *list = controller.groupList();
    const int rows = list->model()->rowCount();
    int row = 0;
    for (auto _ : state) {
        row = (row + 997) % rows;
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
}
BENCHMARK(groupSelection)->Unit(benchmark::kMillisecond);

// Every group selected, then one again: the widest selections there are.
void selectAllThenOne(benchmark::State &state)
{
    ZPGroupTableView *list = fixture->controller->groupList();
    for (auto _ : state) {
        list->selectAll();
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    }
}
BENCHMARK(selectAllThenOne)->Unit(benchmark::kMillisecond);

void autoSelect(benchmark::State &state)
{
    ZPDuplicateFinderViewController &controller = *fixture->controller;
    for (auto _ : state)
        controller.autoSelect();
}
BENCHMARK(autoSelect)->Unit(benchmark::kMillisecond);

// From scanURLs() until the groups are listed, the event loop running.
void windowScanUntilListed(benchmark::State &state)
{
    ZPDuplicateFinderViewController &controller = *fixture->controller;
    for (auto _ : state) {
        controller.scanURLs({QUrl::fromLocalFile(fixture->folder)});
        if (!waitUntilListed(controller))
            state.SkipWithError("the scan did not end");
    }
    state.counters["groups"] = double(controller.state().allGroups().size());
}
BENCHMARK(windowScanUntilListed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void cliDuplicatesJson(benchmark::State &state)
{
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/zephyne-cli");
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(cli, {QStringLiteral("duplicates"), QStringLiteral("--json"), fixture->folder});
        process.waitForFinished(600'000);
        if (process.exitCode() != 0)
            state.SkipWithError("zephyne-cli failed");
    }
}
BENCHMARK(cliDuplicatesJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// "Remove duplicates" on every group: 9,000 copies checked and moved to the
// Trash (in a temporary home) in the background, then the re-scan. Runs
// last, on the generated tree only, since it removes files.
void removeAllThenRescan(benchmark::State &state)
{
    ZPDuplicateFinderViewController &controller = *fixture->controller;
    if (!fixture->isGenerated) {
        state.SkipWithError("removes files: runs on the generated tree only");
        return;
    }
    ZPAppSettings::shared()->setConfirmDeletes(false);
    for (auto _ : state) {
        controller.categoryClicked(controller.state().category());
        controller.removeAllSelected();
        if (!QTest::qWaitFor([&controller] { return !controller.isRemoving() && !controller.isScanning(); }, 600'000))
            state.SkipWithError("the removal did not end");
    }
    state.counters["groupsLeft"] = double(controller.state().allGroups().size());
}
BENCHMARK(removeAllThenRescan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    ZPAppSettings::setStorageFile(QString());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    Fixture shared;
    shared.folder = qEnvironmentVariable("ZP_BENCH_DUPLICATES");
    if (shared.folder.isEmpty()) {
        shared.folder = shared.tree.path();
        shared.isGenerated = true;
        writeGroups(shared.folder);
    }
    shared.controller = std::make_unique<ZPDuplicateFinderViewController>();
    shared.controller->resize(1400, 900);
    shared.controller->show();
    shared.controller->scanURLs({QUrl::fromLocalFile(shared.folder)});
    if (!waitUntilListed(*shared.controller))
        return 1;
    fixture = &shared;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
