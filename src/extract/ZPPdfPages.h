#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// One PDF opened for page by page work through the PDF reader module: its
// page count, each page's size, text and drawing. A handle serves one thread
// at a time; work on several threads opens one handle per thread.
class ZPPdfPages
{
public:
    enum class Status { Opened, NotPdf, Damaged, Locked, ReaderMissing };

    explicit ZPPdfPages(const QString &path);
    ~ZPPdfPages();
    ZPPdfPages(const ZPPdfPages &) = delete;
    ZPPdfPages &operator=(const ZPPdfPages &) = delete;

    Status status() const { return m_status; }
    int pageCount() const;
    // In points, rotation applied; empty when the page cannot be read.
    QSizeF pageSize(int index) const;
    QString pageText(int index) const;
    // The whole page drawn into exactly pixels; a null image on failure.
    QImage renderPage(int index, const QSize &pixels) const;

    // Why a side shows no pages, as a sentence naming the file; empty for an
    // opened document.
    static QString failureMessage(Status status, const QString &path);

private:
    static Status statusOfUnopened(const QString &path);

    void *m_handle = nullptr;
    Status m_status = Status::ReaderMissing;
};
