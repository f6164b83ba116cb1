// Time from choosing two folders until the Folder Compare table shows its
// first rows, next to `zephyne-cli folders --json` on the same two trees in
// the same run. ZP_BENCH_LEFT and ZP_BENCH_RIGHT name the trees (those of
// bench/folders_vs_find.sh: about 100,000 entries each). Runs offscreen.

#include "foldercompare/view/ZPFolderCompareViewController.h"
#include "foldercompare/view/ZPFolderRowModel.h"
#include "store/ZPAppSettings.h"
#include "store/ZPHistoryStore.h"

#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Measures the Folder Compare widget from request to visible rows, then its response to searches
// and filters, and runs the command line tool on the same two trees. benchTrees() supplies the
// paths or marks the run as skipped. waitFor() keeps the event loop turning while the widget
// works, since its results cannot appear while the main thread is blocked. main() sends settings
// and home to temporary places before the application object exists.
constexpr int kRuns = 3;
constexpr int kTimeoutMs = 600000;

// Runs the event loop until `done` holds or the time is up.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        // Handles events for up to 5 ms, then sleeps 1 ms if nothing is ready yet, so that waiting
        // does not occupy the processor. The condition is tested once more on return, so one that
        // comes true just at the time limit still counts.
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!done())
            QThread::msleep(1);
    }
    return done();
}

bool benchTrees(benchmark::State &state, QString &left, QString &right)
{
    left = qEnvironmentVariable("ZP_BENCH_LEFT");
    right = qEnvironmentVariable("ZP_BENCH_RIGHT");
    if (left.isEmpty() || right.isEmpty())
        state.SkipWithError("set ZP_BENCH_LEFT and ZP_BENCH_RIGHT to two folders");
    // SkipWithError() does not leave the benchmark, so callers must return when this is false.
    return !left.isEmpty() && !right.isEmpty();
}

void firstRowsInView(benchmark::State &state)
{
    QString left;
    QString right;
    if (!benchTrees(state, left, right))
        return;
    ZPFolderCompareViewController view;
    view.resize(1100, 760);
    view.show();
    for (auto _ : state) {
        // Clears the table before the clock starts; rows left from the previous pass would end the
        // wait below at once.
        view.presentEmptyState();
        QElapsedTimer clock;
        clock.start();
        view.compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right));
        if (!waitFor([&view] { return view.rowModel()->rowCount() > 0; }, kTimeoutMs)) {
            state.SkipWithError("no rows were shown");
            return;
        }
        // One more turn of the event loop lets painting that is already queued run before the
        // clock is read.
        QApplication::processEvents();
        // Manual time is given in seconds: 2,500,000,000 ns becomes 2.5. Clearing the history
        // comes afterwards and is not counted.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        ZPHistoryStore::shared()->clear();
    }
}
BENCHMARK(firstRowsInView)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// The rebuild and repaint after a search keystroke or a filter click, with
// the comparison of the two trees shown.
void changeInShownResult(benchmark::State &state, const std::function<void(ZPFolderCompareViewController &, int)> &change)
{
    QString left;
    QString right;
    if (!benchTrees(state, left, right))
        return;
    ZPFolderCompareViewController view;
    view.resize(1100, 760);
    view.show();
    view.compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right));
    // Waits for the end of the comparison, not just for the first rows, so the timed changes act
    // on a complete result.
    if (!waitFor([&view] { return !view.isBusy(); }, kTimeoutMs)) {
        state.SkipWithError("the comparison did not finish");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        change(view, step++);
        // repaint() paints at once, where update() would only queue the work and leave it outside
        // the timed pass.
        view.repaint();
    }
    state.counters["rows"] = double(view.rowModel()->rowCount());
}

void searchKeystrokeInView(benchmark::State &state)
{
    changeInShownResult(state, [](ZPFolderCompareViewController &view, int step) {
        // Step 0 sets "file12", step 1 "file1", and so on in turn. Setting the text a line edit
        // already holds emits no change, so a constant text would measure nothing after the first
        // pass.
        view.searchField()->setText(step % 2 ? QStringLiteral("file1") : QStringLiteral("file12"));
    });
}
BENCHMARK(searchKeystrokeInView)->Unit(benchmark::kMillisecond);

void filterClickInView(benchmark::State &state)
{
    changeInShownResult(state, [](ZPFolderCompareViewController &view, int step) {
        view.filterClicked(step % 2 ? ZPFolderFilter::All : ZPFolderFilter::Different);
    });
}
BENCHMARK(filterClickInView)->Unit(benchmark::kMillisecond);

void cliFoldersJson(benchmark::State &state)
{
    QString left;
    QString right;
    if (!benchTrees(state, left, right))
        return;
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/zephyne-cli");
    for (auto _ : state) {
        QProcess process;
        // Sends the JSON to the null device, so the time does not include passing it to this
        // process.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(cli, {QStringLiteral("folders"), QStringLiteral("--json"), left, right});
        // This is also false when the tool could not be started, so a missing executable ends in
        // the same skip.
        if (!process.waitForFinished(kTimeoutMs)) {
            state.SkipWithError("zephyne-cli did not finish");
            return;
        }
    }
}
// The work happens in a child process, so real time is reported instead of this process's own
// processor time.
BENCHMARK(cliFoldersJson)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so the folder is removed only after the application object
    // is gone.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    ZPAppSettings::setStorageFile(QString());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
