// The Folder Compare table's row rebuild on a compared tree of about 100,000
// entries: what a search keystroke, a filter click and expanding a folder of
// 10,000 entries cost, and the one-time flattening done with the comparison.

#include "foldercompare/ZPFolderCompareEngine.h"
#include "foldercompare/view/ZPFolderRowModel.h"
#include "foldercompare/view/ZPFolderVisibleRows.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times turning a compared folder tree into the rows of a table model under different filters,
// searches and expansion states. comparedTree() builds the tree in memory with the engine's own
// node functions, then sorts it and rolls the statuses up, without reading a disk. The tree, its
// flattened rows and the model live in one fixture shared by the benchmarks. They fetch it before
// their loops, so building it is not timed, and one that changes expansion flags must put them
// back.
constexpr int kTopFolders = 20;
constexpr int kSubFolders = 20;
// 20 x 20 x 225 gives 90,000 files, and the large folder brings the total to 100,000, beside 421
// folders.
constexpr int kFilesPerFolder = 225;
constexpr int kLargeFolderFiles = 10000;
const QString kLargeFolder = QStringLiteral("Large");

// Every seventh file differs, every eleventh is left only, every thirteenth
// right only; the rest are identical. Folders roll up as the engine does.
ZPFolderStatus statusFor(int number)
{
    // The first match wins, so 77 is Different although 11 divides it too, 143 is LeftOnly rather
    // than RightOnly, and 0 is Different.
    if (number % 7 == 0)
        return ZPFolderStatus::Different;
    if (number % 11 == 0)
        return ZPFolderStatus::LeftOnly;
    if (number % 13 == 0)
        return ZPFolderStatus::RightOnly;
    return ZPFolderStatus::Identical;
}

void place(const QString &relative, int number, ZPFolderCompareEngine::NodeLookup &lookup, ZPFolderNode &root)
{
    ZPFolderNode *node = ZPFolderCompareEngine::nodeForRelative(relative, lookup, root);
    node->status = statusFor(number);
    // A one-sided entry keeps the other path empty, so paths and status agree: number 11 has a
    // left path only.
    node->setLeftPath(node->status == ZPFolderStatus::RightOnly ? QString() : QStringLiteral("/l/") + relative);
    node->setRightPath(node->status == ZPFolderStatus::LeftOnly ? QString() : QStringLiteral("/r/") + relative);
}

std::shared_ptr<ZPFolderNode> comparedTree()
{
    auto root = std::make_shared<ZPFolderNode>();
    root->isDirectory = true;
    ZPFolderCompareEngine::NodeLookup lookup;
    int number = 0;
    for (int top = 0; top < kTopFolders; ++top)
        for (int sub = 0; sub < kSubFolders; ++sub)
            for (int file = 0; file < kFilesPerFolder; ++file, ++number)
                place(QStringLiteral("Project %1/part%2/file%3.txt").arg(top).arg(sub).arg(file), number, lookup,
                      *root);
    for (int file = 0; file < kLargeFolderFiles; ++file, ++number)
        place(kLargeFolder + QStringLiteral("/entry%1.dat").arg(file), number, lookup, *root);
    // place() gives paths to the files only, so the large folder gets its own here. This has to
    // follow the loop above, which puts the folder into the lookup.
    lookup.value(kLargeFolder)->setLeftPath(QStringLiteral("/l/Large"));
    lookup.value(kLargeFolder)->setRightPath(QStringLiteral("/r/Large"));
    ZPFolderCompareEngine::sortTree(*root);
    ZPFolderCompareEngine::rollUpDirectoryStatus(*root);
    return root;
}

// The shared tree and its flattened rows, built once for all benchmarks.
struct Fixture {
    // Must stay declared before rows, because members are initialised in declaration order and
    // rows is built from it.
    std::shared_ptr<ZPFolderNode> root = comparedTree();
    ZPFolderVisibleRows rows{root};
    ZPFolderRowModel model;

    ZPFolderNode *largeFolder() const
    {
        for (const auto &child : root->children)
            if (child->name == kLargeFolder)
                return child.get();
        return nullptr;
    }
};

Fixture &fixture()
{
    static Fixture shared;
    return shared;
}

void rebuild(benchmark::State &state, ZPFolderFilter filter, const QString &search)
{
    Fixture &tree = fixture();
    for (auto _ : state) {
        tree.model.setRows(tree.rows.rows(filter, search));
        benchmark::DoNotOptimize(tree.model.rowCount());
    }
    state.counters["rows"] = double(tree.model.rowCount());
    state.counters["nodes"] = double(tree.rows.nodeCount());
}

void searchKeystroke(benchmark::State &state)
{
    // The text occurs in 11 names of each part folder, file12 and file120 to file129, which makes
    // 4,400 files in all.
    rebuild(state, ZPFolderFilter::All, QStringLiteral("file12"));
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

void filterClick(benchmark::State &state)
{
    rebuild(state, ZPFolderFilter::LeftOnly, QString());
}
BENCHMARK(filterClick)->Unit(benchmark::kMillisecond);

void filterClickWithSearch(benchmark::State &state)
{
    // Only names in the large folder contain this text: entry9, entry90 to 99, 900 to 999 and 9000
    // to 9999, or 1,111 entries before the filter.
    rebuild(state, ZPFolderFilter::Different, QStringLiteral("entry9"));
}
BENCHMARK(filterClickWithSearch)->Unit(benchmark::kMillisecond);

// Collapses every project folder so the expanded large folder dominates.
void expandLargeFolder(benchmark::State &state)
{
    Fixture &tree = fixture();
    for (const auto &child : tree.root->children)
        child->expanded = false;
    ZPFolderNode *large = tree.largeFolder();
    for (auto _ : state) {
        large->expanded = true;
        tree.model.setRows(tree.rows.rows(ZPFolderFilter::All, QString()));
        benchmark::DoNotOptimize(tree.model.rowCount());
        // Collapsing again is left out of the timing, so each pass measures the step from
        // collapsed to expanded.
        state.PauseTiming();
        large->expanded = false;
        state.ResumeTiming();
    }
    state.counters["rows"] = double(tree.model.rowCount());
    // The tree is shared, so the flags are set to true again for the benchmarks that follow, such
    // as allRowsShown().
    for (const auto &child : tree.root->children)
        child->expanded = true;
}
BENCHMARK(expandLargeFolder)->Unit(benchmark::kMillisecond);

void allRowsShown(benchmark::State &state)
{
    rebuild(state, ZPFolderFilter::All, QString());
}
BENCHMARK(allRowsShown)->Unit(benchmark::kMillisecond);

void flattenTree(benchmark::State &state)
{
    Fixture &tree = fixture();
    for (auto _ : state) {
        ZPFolderVisibleRows rows(tree.root);
        benchmark::DoNotOptimize(rows.nodeCount());
    }
}
BENCHMARK(flattenTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
