// Two PDFs compared page by page: the controller's side of it. The pages are
// classified in the background and the rows appear in page order as they
// are ready; the list itself is ZPPdfCompareHost's.
#include "filecompare/ZPFileCompareViewController.h"

#include "filecompare/ZPPdfCompareHost.h"
#include "filecompare/ZPPdfPageComparison.h"
#include "filecompare/ZPPdfPageListView.h"
#include "textdiff/ZPDiffRow.h"
#include "ui/ZPBackgroundRunner.h"

namespace {

// A count below 1 leaves the bare name, so no "0 pages" appears; a count of 12 gives "PDF · 12
// pages".
QString pdfKindName(qint64 pageCount)
{
    return pageCount < 1 ? QStringLiteral("PDF") : QStringLiteral("PDF · %1 pages").arg(pageCount);
}

} // namespace

void ZPFileCompareViewController::loadPDFCompareLeftURL(const QUrl &left, const QUrl &right)
{
    const QString leftPath = left.toLocalFile();
    const QString rightPath = right.toLocalFile();
    m_pdfHost->beginComparison(leftPath, rightPath);
    m_runner->stop();
    // The worker fills this object while the callbacks read it; each lambda holds a share, so it
    // lives until the last of them is gone.
    const auto progress = std::make_shared<ZPPdfPairingProgress>();
    const auto relay = m_runner->progressRelay<qint64>(
        [this, progress, left, right](const qint64 &) { showPDFProgress(*progress, left, right); });
    m_runner->runAlongside(
        [leftPath, rightPath, progress, relay](const ZPTaskContext &context) {
            // The reported number only prompts a refresh; showPDFProgress takes what it needs from
            // the progress object.
            ZPPdfPageComparison::comparePairs(leftPath, rightPath, context.stopFlag(),
                                              ZPPdfPageComparison::defaultWorkerCount(), *progress,
                                              [&relay](qint64 ready) { relay.report(ready); });
            return progress;
        },
        [this, left, right](const std::shared_ptr<ZPPdfPairingProgress> &done) { finishPDFCompare(*done, left, right); });
    // The empty kind makes the facts load alongside the page work instead of replacing it, and
    // leaves the footer to the page counts.
    loadFileMetaInBackground(left, right, QString());
}

void ZPFileCompareViewController::showPDFProgress(const ZPPdfPairingProgress &progress, const QUrl &left,
                                                  const QUrl &right)
{
    if (left != m_left || right != m_right || m_mode != Mode::Pdf)
        return;
    m_pdfHost->showSideProblems(progress.left().problem(left.toLocalFile()),
                                progress.right().problem(right.toLocalFile()));
    // Asks only for rows the list lacks: with 3 rows shown it starts at row 3, so a late or
    // repeated report adds no duplicates.
    m_pdfHost->appendPDFPages(progress.readyRowsFrom(m_pdfHost->pageList()->rowCount()));
}

void ZPFileCompareViewController::finishPDFCompare(const ZPPdfPairingProgress &progress, const QUrl &left,
                                                   const QUrl &right)
{
    if (left != m_left || right != m_right || m_mode != Mode::Pdf)
        return;
    m_pdfHost->showSideProblems(progress.left().problem(left.toLocalFile()),
                                progress.right().problem(right.toLocalFile()));
    // Replaces the whole list from row 0, which covers pages whose progress report was not shown.
    // The counts below are read back from the host, so this has to come first.
    m_pdfHost->displayPDFPages(progress.readyRowsFrom(0));
    showFooterCounts(m_pdfHost->countOfKind(ZPDiffRow::Added), m_pdfHost->countOfKind(ZPDiffRow::Removed),
                     m_pdfHost->countOfKind(ZPDiffRow::Modified), QStringLiteral("page"));
    // Replaces the plain "PDF" set by showMode. If the full facts arrive later, they keep this
    // name.
    m_leftMeta->encodingName = pdfKindName(progress.left().pageCount);
    m_rightMeta->encodingName = pdfKindName(progress.right().pageCount);
    refreshMeta();
    Q_EMIT comparisonFinished();
}

void ZPFileCompareViewController::jumpToNextPDFKind(qint64 kind)
{
    if (m_mode == Mode::Pdf)
        m_pdfHost->jumpToNextPDFKind(kind);
}
