// The exact line alignment: the bit-parallel programme of the engine against
// the plain byte-per-cell programme, on the largest input the exact path takes
// (8,000 x 8,000 lines).
#include "textdiff/ZPDiffEngine.h"

#include "support/ZPPlainLcs.h"
#include "store/ZPAppSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// Builds three pairs of 8,000-line lists and times the alignment of each pair by two programmes,
// then the full text comparison of the same lines. A benchmark takes its input number from
// state.range(0), fetches the pair from inputNamed() before its loop, and labels the run
// afterwards. The pairs are constant and shared, so the programmes are measured on identical lines
// and generating them is not part of the timing.
constexpr int kLineCount = 8000;

QString sourceLikeLine(std::mt19937 &random, int index)
{
    static const char *const kWords[] = {"value", "count", "index", "result", "buffer", "offset", "size", "name"};
    std::uniform_int_distribution<int> word(0, 7);
    // The index keeps the lines of one list distinct even when the same words are drawn again:
    // index 12 can give "size = count(12, name);" after the indent.
    return QStringLiteral("    %1 = %2(%3, %4);").arg(QLatin1String(kWords[word(random)]), QLatin1String(kWords[word(random)]))
        .arg(index).arg(QLatin1String(kWords[word(random)]));
}

struct Pair {
    QStringList left;
    QStringList right;
};

Pair noCommonLine()
{
    Pair pair;
    for (int index = 0; index < kLineCount; ++index) {
        pair.left.append(QStringLiteral("left line %1").arg(index));
        pair.right.append(QStringLiteral("right line %1").arg(index));
    }
    return pair;
}

// About 5% of the lines changed, removed or added, scattered.
Pair fivePercentChanged()
{
    std::mt19937 random(8000);
    Pair pair;
    for (int index = 0; index < kLineCount; ++index)
        pair.left.append(sourceLikeLine(random, index));
    std::uniform_int_distribution<int> percent(0, 99);
    for (int index = 0; index < kLineCount; ++index) {
        const int roll = percent(random);
        // A roll of 0 drops the line. A roll of 1 inserts a line and then, being below 5, also
        // appends the changed form of the original; 2 to 4 only change it, and 5 to 99 copy it.
        if (roll == 0)
            continue;
        if (roll == 1)
            pair.right.append(QStringLiteral("inserted %1").arg(index));
        pair.right.append(roll < 5 ? pair.left[index] + QStringLiteral(" // changed") : pair.left[index]);
    }
    // At most one of the two loops does any work: 8,012 lines lose their last 12, while 7,990 gain
    // 10 filler lines that match nothing on the left.
    while (pair.right.size() > kLineCount)
        pair.right.removeLast();
    while (pair.right.size() < kLineCount)
        pair.right.append(QStringLiteral("appended"));
    return pair;
}

// Every line on both sides, in a shuffled order: every row of the bit table is
// computed and the alignment is short, the slowest input for the fast programme.
Pair sameLinesShuffled()
{
    std::mt19937 random(42);
    Pair pair;
    for (int index = 0; index < kLineCount; ++index)
        pair.left.append(QStringLiteral("line %1").arg(index));
    pair.right = pair.left;
    std::shuffle(pair.right.begin(), pair.right.end(), random);
    return pair;
}

const Pair &inputNamed(int which)
{
    // The first call builds all three pairs, whichever one is asked for.
    static const Pair disjoint = noCommonLine();
    static const Pair changed = fivePercentChanged();
    static const Pair shuffled = sameLinesShuffled();
    return which == 0 ? disjoint : which == 1 ? changed : shuffled;
}

void setLabel(benchmark::State &state, int which)
{
    // The order must match inputNamed(), and the index is not checked, so the registered range has
    // to end at 2.
    static const char *const kLabels[] = {"8000x8000 no common line", "8000x8000 about 5% changed",
                                          "8000x8000 same lines shuffled"};
    state.SetLabel(kLabels[which]);
}

void BM_BitParallelAlignment(benchmark::State &state)
{
    ZPAppSettings::setStorageFile(QString());
    const Pair &pair = inputNamed(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPDiffEngine::lcsMapA(pair.left, pair.right));
    setLabel(state, int(state.range(0)));
}

void BM_PlainByteTableAlignment(benchmark::State &state)
{
    ZPAppSettings::setStorageFile(QString());
    const Pair &pair = inputNamed(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPPlainLcs::map(pair.left, pair.right));
    setLabel(state, int(state.range(0)));
}

void BM_CompareLeftText(benchmark::State &state)
{
    ZPAppSettings::setStorageFile(QString());
    const Pair &pair = inputNamed(int(state.range(0)));
    // No generated line holds a newline, so the joined texts keep the same 8,000 lines. Joining is
    // done ahead of the timed loop.
    const QString left = pair.left.join(QLatin1Char('\n'));
    const QString right = pair.right.join(QLatin1Char('\n'));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPDiffEngine::compareLeftText(left, right));
    setLabel(state, int(state.range(0)));
}

} // namespace

BENCHMARK(BM_BitParallelAlignment)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainByteTableAlignment)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareLeftText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
