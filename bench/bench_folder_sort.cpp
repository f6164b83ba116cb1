// How much of a folder comparison the sibling sort costs: the sort of a tree
// shaped like the benchmark trees (100,000 files, 250 per folder), next to the
// whole comparison of two real trees when ZP_BENCH_LEFT and ZP_BENCH_RIGHT
// name them.

#include "foldercompare/ZPFolderCompareEngine.h"
#include "store/ZPAppSettings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <memory>

namespace {

// Times the sibling sort on a generated tree and a whole comparison of two folders on disk.
// Sorting works in place, so sortTree() builds a new shuffled tree for each pass; a second sort of
// the same tree would find it in order already. compareTrees() takes its folders from the
// environment and is skipped when either name is empty.
constexpr int kTopFolders = 20;
constexpr int kSubFolders = 20;
constexpr int kFilesPerFolder = 250;

std::unique_ptr<ZPFolderNode> shuffledTree()
{
    auto root = std::make_unique<ZPFolderNode>();
    ZPFolderCompareEngine::NodeLookup lookup;
    // The fixed seed gives every pass the same tree, while the generator runs on from folder to
    // folder, so each folder is shuffled afresh.
    QRandomGenerator random(7);
    for (int top = 0; top < kTopFolders; ++top) {
        for (int sub = 0; sub < kSubFolders; ++sub) {
            QList<int> order(kFilesPerFolder);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            for (int file : order)
                ZPFolderCompareEngine::nodeForRelative(
                    QStringLiteral("Project %1/part%2/file%3.txt").arg(top).arg(sub).arg(file), lookup, *root);
        }
    }
    return root;
}

void sortTree(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ZPFolderNode> root = shuffledTree();
        state.ResumeTiming();
        ZPFolderCompareEngine::sortTree(*root);
        benchmark::DoNotOptimize(root->children.front().get());
        // The tree is released while the clock is stopped; left to the end of the scope, its
        // destruction would be timed.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    // Each pass counts 20 x 20 x 250 = 100,000 files.
    state.SetItemsProcessed(state.iterations() * kTopFolders * kSubFolders * kFilesPerFolder);
}
BENCHMARK(sortTree)->Unit(benchmark::kMillisecond);

void compareTrees(benchmark::State &state)
{
    const QString left = qEnvironmentVariable("ZP_BENCH_LEFT");
    const QString right = qEnvironmentVariable("ZP_BENCH_RIGHT");
    if (left.isEmpty() || right.isEmpty()) {
        // SkipWithError() only marks the run, so the function still has to return by itself.
        state.SkipWithError("set ZP_BENCH_LEFT and ZP_BENCH_RIGHT to two folders");
        return;
    }
    for (auto _ : state) {
        const ZPFolderCompareResult result =
            ZPFolderCompareEngine::compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right));
        benchmark::DoNotOptimize(result.totalCount);
    }
}
BENCHMARK(compareTrees)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ZPAppSettings::setStorageFile(QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
