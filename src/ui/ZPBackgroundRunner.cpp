/*
 * Keeps the cancellation and lifetime state behind the runner's templates: one stop flag per
 * generation, and an anchor shared with the workers.
 */
#include "ui/ZPBackgroundRunner.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

ZPBackgroundRunner::ZPBackgroundRunner(QObject *parent)
    : QObject(parent)
    , m_stop(std::make_shared<std::atomic_bool>(false))
    , m_anchor(std::make_shared<ZPRunnerAnchor>())
{
    m_anchor->receiver = this;
}

ZPBackgroundRunner::~ZPBackgroundRunner()
{
    m_stop->store(true);
    // Waits for a worker that is posting at this moment; later ones find null and drop their
    // result.
    std::lock_guard<std::mutex> hold(m_anchor->lock);
    m_anchor->receiver = nullptr;
}

void ZPBackgroundRunner::stop()
{
    beginGeneration();
}

void ZPBackgroundRunner::beginGeneration()
{
    m_stop->store(true);
    // Older tasks still share the previous flag, which must stay raised, so the new generation
    // needs its own.
    m_stop = std::make_shared<std::atomic_bool>(false);
    ++m_generation;
}

QThreadPool *ZPBackgroundRunner::pool()
{
    static QThreadPool *const shared = [] {
        auto *created = new QThreadPool(QCoreApplication::instance());
        // At least 8 threads, otherwise twice the ideal count: 4 gives 8, 12 gives 24.
        created->setMaxThreadCount(std::max(8, QThread::idealThreadCount() * 2));
        created->setObjectName(QStringLiteral("ZPBackgroundRunner"));
        return created;
    }();
    return shared;
}
