/*
 * Hands a list of wanted pages to one pool worker and brings each image back to the renderer's
 * thread as a signal. The worker shares ownership of a Work with the renderer, so it can finish a
 * page after the documents changed or the renderer is gone. Work::lock guards the wishes and
 * flags, while the anchor's lock guards the pointer back to the renderer.
 */
#include "filecompare/ZPPdfPreviewRenderer.h"

#include "extract/ZPPdfPages.h"
#include "ui/ZPBackgroundRunner.h"

#include <QPointer>
#include <QThreadPool>

#include <mutex>

// The wishes and documents of one pair. The documents are opened by the
// first worker that needs them and stay open for the next; only one worker
// runs at a time.
struct ZPPdfPreviewRenderer::Work {
    QString leftPath;
    QString rightPath;
    std::mutex lock;
    QList<Request> wanted;
    bool workerRunning = false;
    bool stopped = false;
    std::unique_ptr<ZPPdfPages> left;
    std::unique_ptr<ZPPdfPages> right;
    std::shared_ptr<ZPRunnerAnchor> anchor = std::make_shared<ZPRunnerAnchor>();
};

ZPPdfPreviewRenderer::ZPPdfPreviewRenderer(QObject *parent)
    : QObject(parent)
{
    // Creates the first Work, so the other methods can use m_work without a null check.
    clear();
}

ZPPdfPreviewRenderer::~ZPPdfPreviewRenderer()
{
    // This stops the old worker but also makes a new Work that points back here, so that pointer
    // is cleared as well.
    setDocuments(QString(), QString());
    std::lock_guard<std::mutex> hold(m_work->anchor->lock);
    m_work->anchor->receiver = nullptr;
}

void ZPPdfPreviewRenderer::setDocuments(const QString &leftPath, const QString &rightPath)
{
    if (m_work) {
        {
            std::lock_guard<std::mutex> hold(m_work->lock);
            // The worker looks at this flag between pages; a page already being drawn is finished,
            // but its image is not posted once the receiver is null.
            m_work->stopped = true;
            m_work->wanted.clear();
        }
        std::lock_guard<std::mutex> hold(m_work->anchor->lock);
        m_work->anchor->receiver = nullptr;
    }
    m_work = std::make_shared<Work>();
    m_work->leftPath = leftPath;
    m_work->rightPath = rightPath;
    m_work->anchor->receiver = this;
}

void ZPPdfPreviewRenderer::request(const QList<Request> &wanted)
{
    {
        std::lock_guard<std::mutex> hold(m_work->lock);
        m_work->wanted = wanted;
        if (m_work->workerRunning || wanted.isEmpty())
            return;
        // Set under the same lock in which the worker clears it, so a new wish is either seen by
        // the running worker or starts another one.
        m_work->workerRunning = true;
    }
    startWorker();
}

bool ZPPdfPreviewRenderer::isIdle() const
{
    std::lock_guard<std::mutex> hold(m_work->lock);
    return !m_work->workerRunning;
}

void ZPPdfPreviewRenderer::startWorker()
{
    (void)QtConcurrent::run(ZPBackgroundRunner::pool(), [work = m_work] { drawWanted(work); });
}

void ZPPdfPreviewRenderer::drawWanted(std::shared_ptr<Work> work)
{
    for (;;) {
        Request next;
        {
            std::lock_guard<std::mutex> hold(work->lock);
            if (work->stopped || work->wanted.isEmpty()) {
                work->workerRunning = false;
                break;
            }
            next = work->wanted.takeFirst();
        }
        std::unique_ptr<ZPPdfPages> &pages = next.key.left ? work->left : work->right;
        if (!pages)
            pages = std::make_unique<ZPPdfPages>(next.key.left ? work->leftPath : work->rightPath);
        const QImage image = pages->renderPage(int(next.key.row), next.pixels);
        // Held while posting, so the destructor cannot finish between the null check and
        // invokeMethod.
        std::lock_guard<std::mutex> hold(work->anchor->lock);
        if (QObject *receiver = work->anchor->receiver) {
            auto *renderer = static_cast<ZPPdfPreviewRenderer *>(receiver);
            QMetaObject::invokeMethod(
                renderer, [renderer, work, key = next.key, image] { renderer->deliver(work, key, image); },
                Qt::QueuedConnection);
        }
    }
}

void ZPPdfPreviewRenderer::deliver(const std::shared_ptr<Work> &work, ZPPdfPreviewCache::Key key, const QImage &image)
{
    // An image queued before setDocuments carries the old Work and is dropped here, since its row
    // belongs to other documents.
    if (work == m_work)
        Q_EMIT previewReady(key, image);
}
