// Painting the side-by-side difference view of a 1,000,000-row comparison:
// a 1600 x 1000 frame at the top, the middle and the end must cost the same,
// since only the rows that meet the frame are laid out. Also times building
// the row geometry of the whole result (done once per result and per re-wrap).

#include "filecompare/ZPDiffCompareView.h"
#include "textdiff/ZPDiffRowGeometry.h"
#include "ui/ZPTheme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times painting at three scroll positions and rebuilding the row geometry, both on one generated
// result of a million rows. bigResult() numbers and classifies the lines from sourceLine(), and
// sharedResult() keeps the finished, read-only result for the whole process. paintAt() sets up a
// view and scrolls it before its timed loop, so the loop holds painting only. The view is a
// widget, so main() must create the QApplication before the benchmarks run.
constexpr qsizetype kRows = 1'000'000;

QString sourceLine(qsizetype i)
{
    // The seven kinds include an empty line and one long comment, so the rows are not all alike
    // when wrapped. Since 7 and 300 share no factor, each kind meets each row status of
    // bigResult() within 2,100 rows.
    switch (i % 7) {
    case 0: return QStringLiteral("    if (value_%1 > limit) {").arg(i);
    case 1: return QStringLiteral("        total += compute(value_%1, factor * 2);  // keep the running sum").arg(i);
    case 2: return QStringLiteral("    }");
    case 3: return QString();
    case 4: return QStringLiteral("    const auto name_%1 = lookUp(table, \"key %1\");").arg(i);
    case 5: return QStringLiteral("    return result_%1;").arg(i);
    default: return QStringLiteral("// A comment long enough to wrap in a narrow column, about the line numbered %1 and what it does.").arg(i);
    }
}

// About one row in a hundred differs: modified, added or removed in turn.
std::shared_ptr<const ZPDiffResult> bigResult()
{
    auto result = std::make_shared<ZPDiffResult>();
    result->rows.reserve(kRows);
    qint64 left = 0;
    qint64 right = 0;
    for (qsizetype i = 0; i < kRows; ++i) {
        const QString line = sourceLine(i);
        // Each side's number advances only where that side has a line, and 0 stands for a missing
        // one. Row 117 is added and gets right number 118; row 217 is removed and gets left number
        // 217, after which both counts stand at 217 again.
        switch (i % 300) {
        case 17: result->rows.append({ZPDiffRow::Modified, ++left, ++right, line, line + QStringLiteral(" + 1")}); break;
        case 117: result->rows.append({ZPDiffRow::Added, 0, ++right, QString(), line}); break;
        case 217: result->rows.append({ZPDiffRow::Removed, ++left, 0, line, QString()}); break;
        default: result->rows.append({ZPDiffRow::Same, ++left, ++right, line, line}); break;
        }
    }
    return result;
}

const std::shared_ptr<const ZPDiffResult> &sharedResult()
{
    static const std::shared_ptr<const ZPDiffResult> result = bigResult();
    return result;
}

void paintAt(benchmark::State &state, double fraction)
{
    ZPDiffCompareView view;
    view.resize(1600, 1000);
    view.show();
    view.displayResult(sharedResult());
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue(int(bar->maximum() * fraction));
    QImage frame(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        view.paintVisible(painter, frame.rect());
        // Ends the painter before the image is read; constBits() then gives the pixels without
        // detaching a copy.
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_PaintTop(benchmark::State &state) { paintAt(state, 0.0); }
void BM_PaintMiddle(benchmark::State &state) { paintAt(state, 0.5); }
void BM_PaintEnd(benchmark::State &state) { paintAt(state, 1.0); }

void BM_RowGeometry(benchmark::State &state)
{
    const QFont font = ZPTheme::monoFontOfSize(11);
    const qreal width = ZPDiffRowGeometry::measuringWidth(ZPDiffRowGeometry::columnTextWidth(1600));
    for (auto _ : state) {
        ZPDiffRowGeometry geometry;
        // A new object for each pass keeps an earlier layout from being reused.
        geometry.rebuild(sharedResult()->rows, font, width);
        benchmark::DoNotOptimize(geometry.contentHeight());
    }
}

BENCHMARK(BM_PaintTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowGeometry)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name when the application object is created, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
