// The File Compare section's media and inspect modes, driven offscreen:
// - switching from one media pair to the next until both panes show the new
//   files (pictures decoded, players created and loading);
// - two TAR archives of 100,000 entries each, from the request until both entry
//   tables are filled and marked, with the longest stall of the main thread
//   during that time as a counter.

#include "filecompare/ZPFileCompareViewController.h"
#include "filecompare/ZPInspectHost.h"
#include "filecompare/ZPMediaHost.h"
#include "filecompare/ZPMediaPane.h"
#include "store/ZPAppSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times how long the File Compare widget takes to show a new media pair and to list and mark two
// large archives. The fixture, made on first use, holds the widget and writes the archives to a
// temporary folder, with member headers built byte by byte. Each pass starts a clock and a
// StallMeter, requests a pair, and runs the event loop until the widget reports that it is ready.
// The time is handed over manually, so waiting afterwards is not counted.
constexpr int kArchiveEntries = 100'000;

// A ustar member header; data blocks follow for a size above 0.
QByteArray tarHeader(const QByteArray &name, qsizetype size)
{
    // A header fills one 512-byte block, and bytes that are not written below stay zero.
    QByteArray header(512, '\0');
    // Overwrites as many bytes as the field has, so the header keeps its length. A name must fit
    // into the 100 bytes before the next field; the longest one made here has 43.
    const auto put = [&header](int offset, const QByteArray &field) { header.replace(offset, field.size(), field); };
    put(0, name);
    put(100, "0000644");
    put(108, "0000000");
    put(116, "0000000");
    // The size is written as eleven octal digits, so 1 becomes "00000000001", and the zero byte
    // after them ends the field.
    put(124, QByteArray::number(size, 8).rightJustified(11, '0'));
    put(136, "14712345670");
    // The checksum is defined over a header whose own checksum field holds eight spaces, so they
    // must be in place before the sum is taken.
    put(148, "        ");
    put(156, "0");
    // The literal is split so that the digits are not read as part of the "\0" escape, and the
    // length is given because the text contains a zero byte.
    put(257, QByteArray("ustar\0" "00", 8));
    // Bytes are added as unsigned values, whatever the sign of char on the platform.
    int sum = 0;
    for (char byte : std::as_const(header))
        sum += quint8(byte);
    // Must be the last field written, as any later change would make the sum wrong. A sum of 4,200
    // is stored as "010150", a zero byte and a space.
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return header;
}

QByteArray tarMember(const QByteArray &name, const QByteArray &data)
{
    QByteArray member = tarHeader(name, data.size());
    // An empty member is its header alone. The one-byte data used here is followed by 511 zero
    // bytes, so that member takes 1,024 bytes.
    if (!data.isEmpty())
        member += data + QByteArray(512 - data.size() % 512, '\0');
    return member;
}

QString mediaFixture(const char *name)
{
    // ZP_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time.
    return QStringLiteral(ZP_SOURCE_DIR "/tests/extract/data/media/") + QString::fromUtf8(name);
}

// The longest time the event loop went without running a 1 ms timer.
class StallMeter
{
public:
    StallMeter()
    {
        // restart() returns the milliseconds since the last tick and starts the next interval. If
        // the main thread is blocked for 40 ms, the next tick comes late and records about 40. The
        // handler uses this object, and the connection ends with the timer it owns.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(1);
        m_clock.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

struct Fixture {
    // Declared first and so destroyed last: the controller is gone before the folder with its
    // files is removed.
    QTemporaryDir folder;
    QString leftArchive;
    QString rightArchive;
    std::unique_ptr<ZPFileCompareViewController> controller;

    Fixture()
    {
        // Has to come before the controller is created, so that it starts with this storage
        // setting.
        ZPAppSettings::setStorageFile(QString());
        controller = std::make_unique<ZPFileCompareViewController>();
        controller->resize(1400, 900);
        controller->show();
        // One entry in twenty differs: every fortieth is on one side only,
        // every fortieth (shifted) has another size.
        QByteArray left;
        QByteArray right;
        for (int index = 0; index < kArchiveEntries; ++index) {
            const QByteArray name = "project/module-" + QByteArray::number(index / 100) + "/file-"
                                    + QByteArray::number(index) + ".txt";
            // Index 40 is named differently on each side, so both archives hold an entry the other
            // lacks. Index 20 has the same name with 0 bytes on the left and 1 on the right. Each
            // case occurs 2,500 times.
            left += tarMember(index % 40 == 0 ? "left-only/" + name : name, QByteArray());
            right += tarMember(name, index % 40 == 20 ? QByteArray("x") : QByteArray());
        }
        // Two zero blocks of 512 bytes mark the end of a TAR archive.
        const QByteArray end(1024, '\0');
        leftArchive = write("left.tar", left + end);
        rightArchive = write("right.tar", right + end);
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(folder.filePath(name));
        // A short write stops the program, since timings on a partial archive would mean nothing.
        // The file is closed when the function returns, before anything reads it.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        return file.fileName();
    }
};

// Made on first use and destroyed before the application object.
std::unique_ptr<Fixture> sharedFixture;

Fixture &fixture()
{
    // The fixture creates a widget, so the first call must come after the application object
    // exists.
    if (!sharedFixture)
        sharedFixture = std::make_unique<Fixture>();
    return *sharedFixture;
}

bool paneShowsFile(const ZPMediaPane *pane)
{
    // A placeholder text counts as shown too, so a pane that displays a message instead of the
    // file also ends the wait.
    return pane->isShowingImage() || pane->isShowingPlayer() || !pane->placeholder().isEmpty();
}

void BM_MediaPairSwitch(benchmark::State &state)
{
    ZPFileCompareViewController &controller = *fixture().controller;
    const QList<std::pair<QString, QString>> pairs{
        {mediaFixture("photo.jpg"), mediaFixture("profile.png")},
        {mediaFixture("portrait.mp4"), mediaFixture("clip.mp4")},
        {mediaFixture("song.mp3"), mediaFixture("tone.flac")},
        {mediaFixture("clip.webm"), mediaFixture("photo.jpg")},
    };
    // The first player loads the media stack's plugins once per process.
    controller.compareLeftURL(QUrl::fromLocalFile(pairs.at(1).first), QUrl::fromLocalFile(pairs.at(1).second));
    QTest::qWait(1500);
    qint64 worstStall = 0;
    qsizetype next = 0;
    for (auto _ : state) {
        // Goes round the four pairs, so the 12 registered passes show each pair three times.
        const auto &[left, right] = pairs.at(next++ % pairs.size());
        StallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        controller.compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right));
        const bool shown = QTest::qWaitFor(
            [&] {
                return paneShowsFile(controller.mediaHost()->pane(true))
                       && paneShowsFile(controller.mediaHost()->pane(false));
            },
            5000);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!shown)
            state.SkipWithError("the panes did not show the pair");
        // The time is already set, but the stall meter is still running, so blocking that comes
        // shortly after the panes are shown is counted as well.
        QTest::qWait(300);
        worstStall = std::max(worstStall, stalls.longest());
    }
    state.counters["worst_stall_ms"] = double(worstStall);
}

void BM_ArchivePairFilledAndMarked(benchmark::State &state)
{
    ZPFileCompareViewController &controller = *fixture().controller;
    qint64 worstStall = 0;
    for (auto _ : state) {
        // Starts from the empty state so that the marking of the previous pass cannot satisfy the
        // wait below.
        controller.presentEmptyState();
        StallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        controller.compareLeftURL(QUrl::fromLocalFile(fixture().leftArchive),
                                  QUrl::fromLocalFile(fixture().rightArchive));
        const bool shown = QTest::qWaitFor([&] { return controller.inspectHost()->marking().has_value(); }, 20000);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        // Read as soon as the marking is there, so stalls during the later reading of file facts
        // are left out.
        worstStall = std::max(worstStall, stalls.longest());
        if (!shown)
            state.SkipWithError("the archives were not listed");
        else
            state.counters["differing"] = double(controller.inspectHost()->marking()->differingCount);
        // Lets the comparison finish before the next pass starts another one on the same
        // controller.
        if (!QTest::qWaitFor([&] { return !controller.isComparing(); }, 20000))
            state.SkipWithError("the file facts were not read");
    }
    state.counters["worst_stall_ms"] = double(worstStall);
}

BENCHMARK(BM_MediaPairSwitch)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchivePairFilledAndMarked)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The fixture owns a widget, which must be destroyed while the application object still
    // exists. A namespace-scope pointer left alone would be released only after main() returns.
    sharedFixture.reset();
    return 0;
}
