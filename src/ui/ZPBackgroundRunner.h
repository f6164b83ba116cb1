#pragma once

#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThreadPool;

// What a piece of background work sees of the request it serves: whether a
// newer request (or the section going away) asked it to stop. Engines that
// take a stop flag check stopFlag() between their steps.
class ZPTaskContext
{
public:
    explicit ZPTaskContext(std::shared_ptr<const std::atomic_bool> stop)
        : m_stop(std::move(stop))
    {
    }

    bool isStopped() const { return m_stop->load(std::memory_order_relaxed); }
    const std::atomic_bool &stopFlag() const { return *m_stop; }

private:
    std::shared_ptr<const std::atomic_bool> m_stop;
};

// The receiver that relays and results are delivered to, cleared under its
// lock when the runner goes away so no thread posts to a dead object.
struct ZPRunnerAnchor
{
    std::mutex lock;
    QObject *receiver = nullptr;
};

// Carries progress from a worker thread to the main thread with at most one
// queued update in flight: reports made while one is queued replace its
// value, so a fast worker never floods the event loop.
template <typename Progress>
class ZPProgressRelay
{
public:
    ZPProgressRelay(std::shared_ptr<ZPRunnerAnchor> anchor, std::function<bool()> isCurrent,
                    std::function<void(const Progress &)> show)
        : m_state(std::make_shared<State>())
    {
        m_state->anchor = std::move(anchor);
        m_state->isCurrent = std::move(isCurrent);
        m_state->show = std::move(show);
    }

    void report(Progress progress) const
    {
        {
            std::lock_guard<std::mutex> hold(m_state->lock);
            m_state->latest = std::move(progress);
            if (m_state->queued)
                return;
            m_state->queued = true;
        }
        std::lock_guard<std::mutex> hold(m_state->anchor->lock);
        if (m_state->anchor->receiver)
            QMetaObject::invokeMethod(m_state->anchor->receiver, [state = m_state] { deliver(*state); },
                                      Qt::QueuedConnection);
    }

private:
    struct State
    {
        std::mutex lock;
        std::optional<Progress> latest;
        bool queued = false;
        std::shared_ptr<ZPRunnerAnchor> anchor;
        std::function<bool()> isCurrent;
        std::function<void(const Progress &)> show;
    };

    static void deliver(State &state)
    {
        std::optional<Progress> latest;
        {
            std::lock_guard<std::mutex> hold(state.lock);
            latest.swap(state.latest);
            state.queued = false;
        }
        if (latest && state.isCurrent())
            state.show(*latest);
    }

    std::shared_ptr<State> m_state;
};

// Runs a section's work off the main thread and applies its result on the
// main thread only while it is still the newest request. Starting a request
// raises the stop flag of the one before, so its remaining steps are skipped;
// destroying the runner stops everything it started and drops the results.
class ZPBackgroundRunner : public QObject
{
    Q_OBJECT

public:
    explicit ZPBackgroundRunner(QObject *parent = nullptr);
    ~ZPBackgroundRunner() override;

    quint64 generation() const { return m_generation; }
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    bool isBusy() const { return m_running > 0; }

    // Stops the current request's remaining work and drops its results;
    // what runs alongside afterwards belongs to a new request.
    void stop();

    // Starts a new request: work(context) runs in the background, and
    // apply(result) on the main thread if no newer request began meanwhile.
    template <typename Work, typename Apply>
    void run(Work work, Apply apply)
    {
        beginGeneration();
        runAlongside(std::move(work), std::move(apply));
    }

    // Adds work to the current request (a second task of the same
    // comparison, say), judged current by the same generation.
    template <typename Work, typename Apply>
    void runAlongside(Work work, Apply apply)
    {
        using Result = std::invoke_result_t<Work, const ZPTaskContext &>;
        const quint64 generation = m_generation;
        ZPTaskContext context(m_stop);
        ++m_running;
        // The result is posted from the worker thread, not through the future.
        (void)QtConcurrent::run(pool(), [work = std::move(work), context, anchor = m_anchor, generation,
                                         apply = std::move(apply)] {
            auto result = std::make_shared<Result>(work(context));
            // Every result arrives from the event loop, never in the middle of
            // the caller's code, and none is posted to a runner that is gone.
            std::lock_guard<std::mutex> hold(anchor->lock);
            auto *runner = static_cast<ZPBackgroundRunner *>(anchor->receiver);
            if (!runner)
                return;
            QMetaObject::invokeMethod(
                runner,
                [runner, generation, apply, result] {
                    --runner->m_running;
                    if (runner->isCurrent(generation))
                        apply(std::move(*result));
                    Q_EMIT runner->finishedTask();
                },
                Qt::QueuedConnection);
        });
    }

    // A relay for the current request's progress; show runs on the main
    // thread, only while the request is current. A request with progress
    // begins with stop(), takes its relay, then hands it to runAlongside():
    // run() would begin yet another request and leave the relay behind.
    template <typename Progress>
    ZPProgressRelay<Progress> progressRelay(std::function<void(const Progress &)> show)
    {
        const quint64 generation = m_generation;
        QPointer<ZPBackgroundRunner> self(this);
        return ZPProgressRelay<Progress>(m_anchor, [self, generation] { return self && self->isCurrent(generation); },
                                         std::move(show));
    }

    // The pool every section's work runs on, separate from Qt's global pool
    // so long scans never starve Qt's own tasks.
    static QThreadPool *pool();

Q_SIGNALS:
    void finishedTask();

private:
    void beginGeneration();

    quint64 m_generation = 0;
    int m_running = 0;
    std::shared_ptr<std::atomic_bool> m_stop;
    std::shared_ptr<ZPRunnerAnchor> m_anchor;
};
