/*
 * Checks how background work hands its results to the main thread, and which results are dropped
 * when a newer request, a stop or the end of the runner comes first. Held work blocks on a
 * semaphore, so a test can place its stop or its newer request before the work finishes. Callbacks
 * run on the main thread, so each test turns the event loop before it looks at what arrived.
 */
#include "ui/ZPBackgroundRunner.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Work that waits until the test lets it go, then reports whether it had
// been asked to stop.
struct HeldWork
{
    // Shared pointers, so the copies inside the task and the one kept by the test refer to the
    // same semaphore and flag.
    std::shared_ptr<QSemaphore> release = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic_bool> sawStop = std::make_shared<std::atomic_bool>(false);

    auto operator()(int value) const
    {
        return [release = release, sawStop = sawStop, value](const ZPTaskContext &context) {
            // Blocks a pool thread until the test calls release(), so a test that starts held work
            // must let it go.
            release->acquire();
            sawStop->store(context.isStopped());
            return value;
        };
    }
};

} // namespace

TEST(ZPBackgroundRunnerTest, NewerRequestDropsOlderResultAndStopsItsWork)
{
    ZPBackgroundRunner runner;
    HeldWork older;
    QList<int> applied;
    runner.run(older(1), [&](int value) { applied.append(value); });
    runner.run([](const ZPTaskContext &) { return 2; }, [&](int value) { applied.append(value); });
    // Released only after the second run() has replaced the first request, so the older work must
    // find its stop flag already raised.
    older.release->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isBusy(); }, 5000));
    EXPECT_EQ(applied, QList<int>{2});
    EXPECT_TRUE(older.sawStop->load());
}

TEST(ZPBackgroundRunnerTest, ResultsAreAppliedOnTheMainThreadAlongsideTasksShareTheRequest)
{
    ZPBackgroundRunner runner;
    QList<QThread *> threads;
    QThread *workThread = nullptr;
    runner.run(
        [&](const ZPTaskContext &) {
            // Written on the pool thread and read only after both results have come in, which is
            // later than this write.
            workThread = QThread::currentThread();
            return 1;
        },
        [&](int) { threads.append(QThread::currentThread()); });
    runner.runAlongside([](const ZPTaskContext &) { return 2; }, [&](int) { threads.append(QThread::currentThread()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return threads.size() == 2; }, 5000));
    EXPECT_EQ(threads, (QList<QThread *>{qApp->thread(), qApp->thread()}));
    EXPECT_NE(workThread, qApp->thread());
}

TEST(ZPBackgroundRunnerTest, StopDropsTheResultAndRaisesTheFlag)
{
    ZPBackgroundRunner runner;
    HeldWork work;
    bool applied = false;
    runner.run(work(1), [&](int) { applied = true; });
    runner.stop();
    work.release->release();
    // Either sign ends the wait. The 20 ms turn of the event loop that follows gives a result that
    // should have been dropped time to show up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isBusy() || work.sawStop->load(); }, 5000));
    QTest::qWait(20);
    EXPECT_FALSE(applied);
    EXPECT_TRUE(work.sawStop->load());
}

TEST(ZPBackgroundRunnerTest, DestroyingTheRunnerStopsItsWorkAndAppliesNothing)
{
    HeldWork work;
    bool applied = false;
    {
        // The inner scope ends the runner while its work is still blocked on the semaphore.
        ZPBackgroundRunner runner;
        runner.run(work(1), [&](int) { applied = true; });
    }
    work.release->release();
    // The pool is not tied to one runner. Waiting for it lets sawStop be written before it is
    // read.
    ZPBackgroundRunner::pool()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied);
    EXPECT_TRUE(work.sawStop->load());
}

TEST(ZPBackgroundRunnerTest, ProgressKeepsOneUpdateInFlightAndEndsOnTheLatestValue)
{
    ZPBackgroundRunner runner;
    QList<int> shown;
    // Must come before the relay is made: a relay made earlier belongs to an older request and
    // shows nothing, as the next test checks.
    runner.stop();
    const auto relay = runner.progressRelay<int>([&](const int &value) { shown.append(value); });
    constexpr int kReports = 20000;
    bool done = false;
    runner.runAlongside(
        [relay](const ZPTaskContext &) {
            for (int step = 1; step <= kReports; ++step)
                relay.report(step);
            return true;
        },
        [&](bool) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), kReports);
    // Fewer than 2000 updates for 20000 reports means that reports made while one is waiting are
    // merged, not queued one by one.
    EXPECT_LT(shown.size(), kReports / 10);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST(ZPBackgroundRunnerTest, ProgressOfAnOlderRequestIsNotShown)
{
    ZPBackgroundRunner runner;
    QList<int> shown;
    const auto relay = runner.progressRelay<int>([&](const int &value) { shown.append(value); });
    runner.stop();
    relay.report(7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
}
