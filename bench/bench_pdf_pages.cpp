// Times the File Compare section on two PDFs compared page by page.
//   bench_pdf_pages write DIR PAGES [RIGHT_PAGES]
//                                       writes DIR/left.pdf and DIR/right.pdf
//                                       (RIGHT_PAGES pages, PAGES by default):
//                                       text and a picture on every page, every
//                                       10th page's text and every 15th page's
//                                       picture changed on the right
//   bench_pdf_pages classify LEFT RIGHT milliseconds until the first row and
//                                       all rows are classified (no window)
//   bench_pdf_pages show LEFT RIGHT     opens the pair in the section
//                                       (offscreen), then scrolls through the
//                                       whole list waiting for the previews;
//                                       prints the time to the first row on
//                                       screen, the time until classified and
//                                       the peak resident memory
#include "filecompare/ZPFileCompareViewController.h"
#include "filecompare/ZPPdfCompareHost.h"
#include "filecompare/ZPPdfPageComparison.h"
#include "filecompare/ZPPdfPageListView.h"
#include "filecompare/ZPPdfPreviewRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Hues move by 37 degrees a page and wrap at 360, so neighbouring pages differ: page index 10
// starts at hue 10. A change touches only the ellipse's fill and leaves the gradient alone.
QImage pictureFor(int page, bool changed)
{
    QImage picture(480, 320, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 480, 320);
    gradient.setColorAt(0, QColor::fromHsv((page * 37) % 360, 120, 230));
    gradient.setColorAt(1, QColor::fromHsv((page * 37 + 120) % 360, 160, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.setBrush(changed ? Qt::red : Qt::white);
    // The centre's x stays within 120 to 319, so with a radius of 90 the ellipse never leaves the
    // 480-pixel picture.
    painter.drawEllipse(QPoint(120 + page % 200, 160), 90, 70);
    return picture;
}

void writePdf(const QString &path, int pages, bool right)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // At 72 dots per inch one painter unit is one point, so the rectangles below are in points.
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    for (int page = 0; page < pages; ++page) {
        // The painter starts on a first page of its own; asking for a new one there would leave a
        // blank page in front.
        if (page > 0)
            writer.newPage();
        QString text = QStringLiteral("Chapter %1, page %2\n\n").arg(page / 20 + 1).arg(page + 1);
        for (int line = 0; line < 24; ++line)
            text += QStringLiteral("Line %1 of page %2: the quick brown fox jumps over the lazy dog, %3 times.\n")
                        .arg(line + 1).arg(page + 1).arg((page * 31 + line) % 97);
        // Indexes count from 0, so 9 is the 10th page and, for the picture below, 14 the 15th.
        // Page 30 has both changes.
        if (right && page % 10 == 9)
            text += QStringLiteral("A sentence added on the right.\n");
        painter.drawText(QRect(50, 40, 512, 400), Qt::TextWordWrap, text);
        painter.drawImage(QRect(66, 450, 480, 320), pictureFor(page, right && page % 15 == 14));
    }
}

// Linux reports this value in KiB. It is the highest point since the process started and never
// falls, so it also covers work done before the comparison.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Returns the exit status as well, so that a caller can report and leave in one statement.
int timedOut(const char *what)
{
    std::fprintf(stderr, "timed out waiting for %s\n", what);
    return 1;
}

int classify(const QString &left, const QString &right)
{
    ZPPdfPairingProgress progress;
    // Never set here, so the comparison is not asked to stop early.
    const std::atomic_bool stop{false};
    QElapsedTimer timer;
    timer.start();
    // Stays at -1 until a row is ready. It is atomic so that the callback may run on worker
    // threads.
    std::atomic<qint64> firstRowMs{-1};
    ZPPdfPageComparison::comparePairs(left, right, stop, ZPPdfPageComparison::defaultWorkerCount(), progress,
                                      [&](qint64 ready) {
                                          // A failed exchange overwrites its expected value, so
                                          // each call needs a fresh -1. Only the first report of a
                                          // ready row then stores its time.
                                          qint64 none = -1;
                                          if (ready > 0)
                                              firstRowMs.compare_exchange_strong(none, timer.elapsed());
                                      });
    const qint64 allMs = timer.elapsed();
    qint64 modified = 0;
    for (const ZPPDFCompareItem &item : progress.readyRowsFrom(0))
        modified += item.kind == 3 ? 1 : 0;
    std::printf("rows %lld  modified %lld  first row %lld ms  all classified %lld ms  peak %ld MiB\n",
                static_cast<long long>(progress.readyCount()), static_cast<long long>(modified),
                static_cast<long long>(firstRowMs.load()), static_cast<long long>(allMs), peakResidentKiB() / 1024);
    return 0;
}

// Drives the real controller by running the event loop between checks, since loading, painting and
// previews need it. Both the first row and the classification are timed from just before the
// comparison starts; scrolling has its own timer.
int show(const QString &left, const QString &right)
{
    ZPFileCompareViewController controller;
    controller.resize(1400, 900);
    controller.show();
    ZPPdfPageListView *list = controller.pdfHost()->pageList();
    QElapsedTimer timer;
    timer.start();
    controller.compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right));
    if (!QTest::qWaitFor([&] { return list->rowCount() > 0; }, 60000))
        return timedOut("the first row");
    // Lets pending events, painting among them, run before the clock is read, so the time covers
    // more than the row's arrival in the list.
    QCoreApplication::processEvents();
    const qint64 firstRowMs = timer.elapsed();
    if (!QTest::qWaitFor([&] { return !controller.isComparing(); }, 600000))
        return timedOut("the classification");
    const qint64 classifiedMs = timer.elapsed();
    QScrollBar *bar = list->verticalScrollBar();
    // A page step of 0 would keep the loop below from ever advancing.
    const int step = std::max(1, bar->pageStep());
    qint64 largestCache = 0;
    QElapsedTimer scrolling;
    scrolling.start();
    // Going up to one step past the maximum makes sure the end is shown: with a maximum of 1000
    // and steps of 300, the last position is 1200, which the scroll bar clamps to 1000.
    for (int position = 0; position <= bar->maximum() + step; position += step) {
        bar->setValue(position);
        if (!QTest::qWaitFor([&] { return list->renderer()->isIdle(); }, 60000))
            return timedOut("the previews");
        QCoreApplication::processEvents();
        // Sampled once the previews of each position are done, because the cache may shrink again
        // before the end.
        largestCache = std::max(largestCache, list->previewCache().byteCount());
    }
    std::printf("rows %lld  first row on screen %lld ms  all classified %lld ms  scrolled through in %lld ms  "
                "largest cache %lld MiB  peak %ld MiB\n",
                static_cast<long long>(list->rowCount()), static_cast<long long>(firstRowMs),
                static_cast<long long>(classifiedMs), static_cast<long long>(scrolling.elapsed()),
                static_cast<long long>(largestCache / (1024 * 1024)), peakResidentKiB() / 1024);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The counts include the program's name, so write takes two or three arguments of its own.
    if ((arguments.size() == 4 || arguments.size() == 5) && arguments.at(1) == QLatin1String("write")) {
        const int pages = arguments.at(3).toInt();
        writePdf(arguments.at(2) + QStringLiteral("/left.pdf"), pages, false);
        // Without a fifth argument the left page count is used, so both files get the same length.
        writePdf(arguments.at(2) + QStringLiteral("/right.pdf"), arguments.value(4, arguments.at(3)).toInt(), true);
        return 0;
    }
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("classify"))
        return classify(arguments.at(2), arguments.at(3));
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("show"))
        return show(arguments.at(2), arguments.at(3));
    std::fprintf(stderr, "usage: bench_pdf_pages write DIR PAGES [RIGHT_PAGES] | classify LEFT RIGHT | show LEFT RIGHT\n");
    // Wrong usage exits with 2, which keeps it apart from the 1 of a timeout.
    return 2;
}
