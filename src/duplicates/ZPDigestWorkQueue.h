#pragma once

#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Runs digest jobs on a fixed number of pool threads: at most that many jobs
// are in flight, whatever was posted. Follow-up jobs (work that finishes a
// set already started) run before the jobs posted earlier, so sets complete
// in order while later work waits.
class ZPDigestWorkQueue
{
public:
    explicit ZPDigestWorkQueue(int threadCount);
    // Lets the posted jobs finish, then stops the threads.
    ~ZPDigestWorkQueue();
    ZPDigestWorkQueue(const ZPDigestWorkQueue &) = delete;
    ZPDigestWorkQueue &operator=(const ZPDigestWorkQueue &) = delete;

    void post(std::function<void()> job);
    void postFollowUp(std::function<void()> job);
    // Runs the next job on the calling thread, if there is one: a thread
    // waiting for results lends a hand instead of idling.
    bool runNextJob();
    bool hasQueuedJobs();

private:
    std::function<void()> takeNextJob();
    void runJobs();

    QThreadPool m_pool;
    std::mutex m_lock;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_followUps;
    std::deque<std::function<void()>> m_jobs;
    bool m_closing = false;
};
