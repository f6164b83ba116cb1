/*
 * Feeds two job queues to a fixed set of worker loops, each holding one pool thread until the
 * queue is destroyed. One lock guards both queues and the closing flag, and it is released before
 * a job runs, so a job may post further jobs itself. Callers of runNextJob draw from the same
 * queues as the workers.
 */
#include "duplicates/ZPDigestWorkQueue.h"

ZPDigestWorkQueue::ZPDigestWorkQueue(int threadCount)
{
    Q_ASSERT_X(threadCount > 0, "ZPDigestWorkQueue", "a work queue needs at least one thread");
    m_pool.setMaxThreadCount(threadCount);
    for (int index = 0; index < threadCount; ++index)
        m_pool.start([this] { runJobs(); });
}

ZPDigestWorkQueue::~ZPDigestWorkQueue()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_closing = true;
    }
    // Idle workers all have to wake and see the closing flag; one left asleep would keep
    // waitForDone from returning.
    m_posted.notify_all();
    m_pool.waitForDone();
}

void ZPDigestWorkQueue::post(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_posted.notify_one();
}

void ZPDigestWorkQueue::postFollowUp(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_followUps.push_back(std::move(job));
    }
    m_posted.notify_one();
}

bool ZPDigestWorkQueue::runNextJob()
{
    std::function<void()> job;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        job = takeNextJob();
    }
    if (!job)
        return false;
    job();
    return true;
}

bool ZPDigestWorkQueue::hasQueuedJobs()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return !m_followUps.empty() || !m_jobs.empty();
}

// Called with the lock held; an empty function when nothing is queued.
std::function<void()> ZPDigestWorkQueue::takeNextJob()
{
    std::deque<std::function<void()>> &source = m_followUps.empty() ? m_jobs : m_followUps;
    if (source.empty())
        return {};
    std::function<void()> job = std::move(source.front());
    source.pop_front();
    return job;
}

void ZPDigestWorkQueue::runJobs()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_posted.wait(lock, [this] { return m_closing || !m_followUps.empty() || !m_jobs.empty(); });
            job = takeNextJob();
            // The wait ends with nothing to take only when closing, so a worker leaves once both
            // queues are empty and not before.
            if (!job)
                return;
        }
        job();
    }
}
