/*
 * Pairs two PDFs by page index and classifies each pair as same, modified, added or removed.
 * comparePairs opens both files, has begin size the progress, and lets the calling thread and up
 * to three helpers claim chunks of rows from a shared atomic counter. A row goes through
 * itemForRow and, where both pages exist, pdfPage, and its result is stored by finishRow. The
 * mutex in the progress object guards the rows and the ready count, so another thread can take
 * ready rows while classification goes on.
 */
#include "filecompare/ZPPdfPageComparison.h"

#include "textdiff/ZPDiffRow.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The first rows are classified one at a time so the first row shows at
// once; later ones in chunks that keep the workers' bookkeeping small.
constexpr qint64 kSingleRows = 4;
constexpr qint64 kChunkRows = 8;
constexpr int kMaximumWorkers = 4;

// Maps a chunk number to its first row, which is also the end of the chunk before: chunks 0 to 3
// hold one row each, chunk 4 starts at row 4 and chunk 5 at row 12.
qint64 chunkStart(qint64 chunk)
{
    return chunk < kSingleRows ? chunk : kSingleRows + (chunk - kSingleRows) * kChunkRows;
}

bool hasPage(const ZPPdfPages *pages, int index)
{
    return pages && index >= 0 && index < pages->pageCount();
}

} // namespace

QString ZPPdfSideSummary::problem(const QString &path) const
{
    if (status != ZPPdfPages::Status::Opened)
        return ZPPdfPages::failureMessage(status, path);
    if (pageCount == 0)
        return QStringLiteral("“%1” has no pages.").arg(QFileInfo(path).fileName());
    return QString();
}

void ZPPdfPairingProgress::begin(const ZPPdfSideSummary &left, const ZPPdfSideSummary &right)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_left = left;
    m_right = right;
    const qint64 rows = std::max(left.pageCount, right.pageCount);
    // Sized in advance so that workers can store rows in any order; begin must therefore run
    // before the first finishRow.
    m_rows = QList<ZPPDFCompareItem>(rows);
    m_finished = QList<bool>(rows, false);
    m_ready = 0;
}

ZPPdfSideSummary ZPPdfPairingProgress::left() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_left;
}

ZPPdfSideSummary ZPPdfPairingProgress::right() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_right;
}

qint64 ZPPdfPairingProgress::rowCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_rows.size();
}

qint64 ZPPdfPairingProgress::finishRow(qint64 row, const ZPPDFCompareItem &item)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_rows[row] = item;
    m_finished[row] = true;
    // Counts only rows with no unfinished row before them: with rows 0 and 2 finished the count is
    // 1, and finishing row 1 takes it to 3.
    while (m_ready < m_finished.size() && m_finished.at(m_ready))
        ++m_ready;
    return m_ready;
}

qint64 ZPPdfPairingProgress::readyCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ready;
}

QList<ZPPDFCompareItem> ZPPdfPairingProgress::readyRowsFrom(qint64 first) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (first >= m_ready)
        return {};
    return m_rows.mid(first, m_ready - first);
}

QString ZPPdfPageComparison::normalizedText(const QString &text)
{
    const QString composed = text.normalized(QString::NormalizationForm_KC);
    QString joined;
    joined.reserve(composed.size());
    bool pendingSpace = false;
    for (const QChar character : composed) {
        if (character.isSpace()) {
            // A run of whitespace becomes one space, written only when another character follows,
            // so leading and trailing whitespace disappears: "  a   b " gives "a b".
            pendingSpace = !joined.isEmpty();
            continue;
        }
        if (pendingSpace)
            joined.append(u' ');
        pendingSpace = false;
        joined.append(character);
    }
    return joined;
}

QString ZPPdfPageComparison::normalizedTextForPDFPage(const ZPPdfPages &pages, int index)
{
    return normalizedText(pages.pageText(index));
}

std::optional<QByteArray> ZPPdfPageComparison::fingerprintForPDFPage(const ZPPdfPages &pages, int index)
{
    const QSizeF points = pages.pageSize(index);
    if (points.width() <= 0 || points.height() <= 0)
        return std::nullopt;
    // The longer side becomes 48 pixels, so a 595 x 842 page is drawn at 34 x 48. The lower bound
    // of 1 below keeps a very narrow page from rounding to nothing.
    const double scale = kFingerprintSide / std::max(points.width(), points.height());
    const QSize pixels(std::max(1, int(std::lround(points.width() * scale))),
                       std::max(1, int(std::lround(points.height() * scale))));
    const QImage drawn = pages.renderPage(index, pixels);
    if (drawn.isNull())
        return std::nullopt;
    // A fixed format makes the bytes of both sides comparable; at 32 bits a pixel the lines need
    // no padding, whose content could differ.
    const QImage fixed = drawn.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes(reinterpret_cast<const char *>(fixed.constBits()), fixed.sizeInBytes());
    // Images of 24 x 48 and 48 x 24 have equally many bytes, so without the dimensions in front
    // two blank pages of different shape would match.
    bytes.prepend(QByteArray::number(fixed.width()) + 'x' + QByteArray::number(fixed.height()) + ':');
    return bytes;
}

bool ZPPdfPageComparison::pdfPage(const ZPPdfPages *left, int leftIndex, const ZPPdfPages *right, int rightIndex)
{
    const bool leftExists = hasPage(left, leftIndex);
    const bool rightExists = hasPage(right, rightIndex);
    if (!leftExists || !rightExists)
        return leftExists == rightExists;
    const QString leftText = normalizedTextForPDFPage(*left, leftIndex);
    if (leftText != normalizedTextForPDFPage(*right, rightIndex))
        return false;
    const std::optional<QByteArray> leftFingerprint = fingerprintForPDFPage(*left, leftIndex);
    const std::optional<QByteArray> rightFingerprint = fingerprintForPDFPage(*right, rightIndex);
    if (leftFingerprint && rightFingerprint)
        return *leftFingerprint == *rightFingerprint;
    // With a rendering missing, the matching text decides alone. Two empty texts are no evidence
    // of equality, so such a pair counts as different.
    return !leftText.isEmpty();
}

ZPPDFCompareItem ZPPdfPageComparison::itemForRow(const ZPPdfPages &left, const ZPPdfPages &right, int row)
{
    ZPPDFCompareItem item;
    const bool leftExists = hasPage(&left, row);
    const bool rightExists = hasPage(&right, row);
    if (leftExists) {
        item.leftPageNumber = row + 1;
        item.leftPageSize = left.pageSize(row);
    }
    if (rightExists) {
        item.rightPageNumber = row + 1;
        item.rightPageSize = right.pageSize(row);
    }
    if (leftExists && !rightExists)
        item.kind = ZPDiffRow::Removed;
    else if (!leftExists && rightExists)
        item.kind = ZPDiffRow::Added;
    else
        item.kind = pdfPage(&left, row, &right, row) ? ZPDiffRow::Same : ZPDiffRow::Modified;
    return item;
}

void ZPPdfPageComparison::comparePairs(const QString &leftPath, const QString &rightPath, const std::atomic_bool &stop,
                                       int workerCount, ZPPdfPairingProgress &progress,
                                       const std::function<void(qint64)> &rowsReady)
{
    const ZPPdfPages left(leftPath);
    const ZPPdfPages right(rightPath);
    progress.begin({left.status(), left.pageCount()}, {right.status(), right.pageCount()});
    const qint64 rows = progress.rowCount();
    std::atomic<qint64> nextChunk{0};
    // Classifies the next chunk not yet claimed; false once none is left.
    const auto classifyChunk = [&](const ZPPdfPages &leftPages, const ZPPdfPages &rightPages) {
        if (stop.load(std::memory_order_relaxed))
            return false;
        // Each chunk number goes to one thread only. A number past the last chunk gives an empty
        // range with end equal to rows, which ends the caller's loop.
        const qint64 chunk = nextChunk.fetch_add(1);
        const qint64 first = chunkStart(chunk);
        const qint64 end = std::min(rows, chunkStart(chunk + 1));
        // rowsReady runs after each row, on the thread that classified it and outside the progress
        // lock. Calls can therefore overlap, and a smaller ready count can arrive after a larger
        // one.
        for (qint64 row = first; row < end && !stop.load(std::memory_order_relaxed); ++row)
            rowsReady(progress.finishRow(row, itemForRow(leftPages, rightPages, int(row))));
        return end < rows;
    };
    const auto classify = [&](const ZPPdfPages &leftPages, const ZPPdfPages &rightPages) {
        while (classifyChunk(leftPages, rightPages)) {
        }
    };
    // The first row alone, before the helpers open their own copies of the
    // documents and compete for the processor.
    if (!classifyChunk(left, right))
        return;
    // One worker per started 8 rows, at most workerCount and 4, less the calling thread: 20 rows
    // with a workerCount of 4 give 3 workers and so 2 helpers.
    const qint64 helpers = std::clamp<qint64>(std::min<qint64>(workerCount, (rows + kChunkRows - 1) / kChunkRows), 1,
                                              kMaximumWorkers) - 1;
    std::vector<std::thread> threads;
    for (qint64 helper = 0; helper < helpers; ++helper) {
        threads.emplace_back([&] {
            // Own copies for each helper mean that no ZPPdfPages object is used by two threads;
            // left and right stay with the calling thread.
            const ZPPdfPages leftPages(leftPath);
            const ZPPdfPages rightPages(rightPath);
            classify(leftPages, rightPages);
        });
    }
    classify(left, right);
    // The helpers hold references to locals of this function, so it must not return before they
    // end. A set stop ends each of them after its current row.
    for (std::thread &thread : threads)
        thread.join();
}

int ZPPdfPageComparison::defaultWorkerCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaximumWorkers);
}
