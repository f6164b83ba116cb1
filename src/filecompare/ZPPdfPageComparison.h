#pragma once

#include "extract/ZPPdfPages.h"
#include "filecompare/ZPPDFCompareItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

// What is known of one side of a PDF comparison once it was opened.
struct ZPPdfSideSummary {
    ZPPdfPages::Status status = ZPPdfPages::Status::ReaderMissing;
    qint64 pageCount = 0;

    // Why the side shows no pages, naming the file; empty when it has some.
    QString problem(const QString &path) const;
};

// The rows of a comparison as they are classified. Rows become ready in page
// order while several workers classify pages; the main thread takes the
// ready ones as they come.
class ZPPdfPairingProgress
{
public:
    void begin(const ZPPdfSideSummary &left, const ZPPdfSideSummary &right);
    ZPPdfSideSummary left() const;
    ZPPdfSideSummary right() const;
    qint64 rowCount() const;
    // Stores row, and returns the number of rows ready from the top.
    qint64 finishRow(qint64 row, const ZPPDFCompareItem &item);
    qint64 readyCount() const;
    // The ready rows from first on.
    QList<ZPPDFCompareItem> readyRowsFrom(qint64 first) const;

private:
    mutable std::mutex m_lock;
    ZPPdfSideSummary m_left;
    ZPPdfSideSummary m_right;
    QList<ZPPDFCompareItem> m_rows;
    QList<bool> m_finished;
    qint64 m_ready = 0;
};

// Compares two PDFs page by page: page i against page i, same when their
// normalized texts match and their small renderings are identical. Text is
// compared first; the fingerprints are drawn only for pairs whose texts match.
class ZPPdfPageComparison
{
public:
    static constexpr int kFingerprintSide = 48;

    // Whitespace-insensitive NFKC form of a page's text.
    static QString normalizedText(const QString &text);
    static QString normalizedTextForPDFPage(const ZPPdfPages &pages, int index);
    // The page drawn into 48 x 48 pixels at most, its proportions kept; none
    // when it cannot be drawn.
    static std::optional<QByteArray> fingerprintForPDFPage(const ZPPdfPages &pages, int index);
    // Whether page leftIndex of left equals page rightIndex of right; a
    // missing side (no document or index -1) equals only another missing one.
    static bool pdfPage(const ZPPdfPages *left, int leftIndex, const ZPPdfPages *right, int rightIndex);
    // The kind of the pairing at row, with the page sizes.
    static ZPPDFCompareItem itemForRow(const ZPPdfPages &left, const ZPPdfPages &right, int row);

    // Opens both files and classifies every pairing on up to workerCount
    // threads, in chunks claimed in page order; progress sees each row as it
    // is ready and rowsReady runs after every chunk. Stops early when stop is
    // set.
    static void comparePairs(const QString &leftPath, const QString &rightPath, const std::atomic_bool &stop,
                             int workerCount, ZPPdfPairingProgress &progress,
                             const std::function<void(qint64 readyCount)> &rowsReady);
    // The number of classifying threads for this machine.
    static int defaultWorkerCount();
};
