#pragma once

#include "filecompare/ZPPdfPreviewCache.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

#include <memory>

// Draws page previews in the background, one at a time, most wanted first.
// Each new wish list replaces the previous one, so pages that scrolled out of
// view before their turn are never drawn; a new pair of documents stops the
// old pair's work. Results arrive on the main thread.
class ZPPdfPreviewRenderer : public QObject
{
    Q_OBJECT

public:
    struct Request {
        ZPPdfPreviewCache::Key key;
        QSize pixels;
    };

    explicit ZPPdfPreviewRenderer(QObject *parent = nullptr);
    ~ZPPdfPreviewRenderer() override;

    void setDocuments(const QString &leftPath, const QString &rightPath);
    void clear() { setDocuments(QString(), QString()); }
    void request(const QList<Request> &wanted);
    bool isIdle() const;

Q_SIGNALS:
    // image is null when the page could not be drawn.
    void previewReady(ZPPdfPreviewCache::Key key, QImage image);

private:
    struct Work;

    void startWorker();
    static void drawWanted(std::shared_ptr<Work> work);
    void deliver(const std::shared_ptr<Work> &work, ZPPdfPreviewCache::Key key, const QImage &image);

    std::shared_ptr<Work> m_work;
};
