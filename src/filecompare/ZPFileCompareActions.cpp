// Navigation, search and the text actions of the File Compare section:
// jumping between differences, carrying lines into the other file, merging
// both files into a new one and exporting the PDF report.

#include "filecompare/ZPDiffCompareView.h"
#include "filecompare/ZPFileCompareViewController.h"
#include "filecompare/ZPFooterJumpLabel.h"
#include "filecompare/ZPMergedBytes.h"
#include "extract/ZPDocumentText.h"
#include "store/ZPBookmarkStore.h"
#include "textdiff/ZPDiffEngine.h"
#include "ui/ZPButton.h"
#include "ui/ZPDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>

namespace {

QString nameOf(const QUrl &url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

// The complete base name drops only the last suffix, so "archive.tar.gz" gives "archive.tar". A
// name such as ".txt" has nothing before its dot and takes the fallback, as does an empty URL, so
// the suggested file names built from this never have an empty part.
QString baseNameOr(const QUrl &url, const QString &fallback)
{
    const QString base = QFileInfo(url.toLocalFile()).completeBaseName();
    return base.isEmpty() ? fallback : base;
}

// An empty URL gives an empty folder, which leaves a save request without a starting folder.
QString folderOf(const QUrl &url)
{
    return url.isEmpty() ? QString() : QFileInfo(url.toLocalFile()).absolutePath();
}

} // namespace

// Looks for the first row of this kind below the current one and wraps to the first such row when
// there is none. With matches at rows 3, 9 and 14, a current row of 9 leads to 14, and 14 leads
// back to 3. It steps by row, not by block, so two adjacent rows of the kind are two stops.
void ZPFileCompareViewController::jumpToNextDiffKind(qint64 kind)
{
    if (m_mode != Mode::Text || !m_result || kind == 0)
        return;
    const QList<ZPDiffRow> &rows = m_result->rows;
    qint64 first = -1;
    qint64 target = -1;
    qint64 current = m_diffView->selectedDiffRow();
    // Without a selected row the search goes on from the last revealed one, so repeated jumps
    // advance. If that is -1 too, row 0 is already a candidate.
    if (current < 0)
        current = m_diffView->lastRevealedRow();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.at(row).kind != kind)
            continue;
        // Kept for the wrap; it also tells "no row of this kind" apart from "none further down".
        if (first < 0)
            first = row;
        // Strictly greater, because accepting the current row would make every further jump stay
        // on it.
        if (row > current) {
            target = row;
            break;
        }
    }
    if (first < 0)
        return;
    highlightMoveButtonsForKind(kind);
    revealDiffRow(target >= 0 ? target : first);
}

void ZPFileCompareViewController::revealDiffRow(qint64 row)
{
    if (!m_result || row < 0 || row >= m_result->rows.size())
        return;
    // An added row is shown from the right column; rows of other kinds prefer the left one.
    m_diffView->revealDiffRow(row, m_result->rows.at(row).kind != ZPDiffRow::Added);
}

// The primary style marks the button that can carry the current difference: added content moves
// left, removed content moves right. Any other kind puts both buttons back to the standard style.
void ZPFileCompareViewController::highlightMoveButtonsForKind(qint64 kind)
{
    if (m_moveLeft->isHidden())
        return;
    m_moveLeft->setZpStyle(kind == ZPDiffRow::Added ? ZPButton::kPrimaryStyle : ZPButton::kStandardStyle);
    m_moveRight->setZpStyle(kind == ZPDiffRow::Removed ? ZPButton::kPrimaryStyle : ZPButton::kStandardStyle);
}

void ZPFileCompareViewController::searchTextChanged(const QString &text)
{
    if (m_mode != Mode::Text || !m_result || text.isEmpty())
        return;
    m_diffView->findAndRevealQuery(text);
    // Focus goes back to the search field after the reveal, so typing can continue.
    m_search->setFocus(Qt::OtherFocusReason);
}

// The actions below dereference m_result without a further check, so they have to pass this one
// first.
bool ZPFileCompareViewController::canPerformDocumentTextAction() const
{
    return m_mode == Mode::Text && m_result;
}

bool ZPFileCompareViewController::canWriteTextInPlaceForURL(const QUrl &url)
{
    return !url.isEmpty() && !ZPDocumentText::isDocumentURL(url);
}

// Suggests a text file next to the original: "report.docx" becomes "report-updated.txt" in the
// same folder. Only the URL is built here; nothing is created.
QUrl ZPFileCompareViewController::textSidecarURLForURL(const QUrl &url)
{
    const QFileInfo info(url.toLocalFile());
    return QUrl::fromLocalFile(
        QDir(info.absolutePath()).filePath(QStringLiteral("%1-updated.txt").arg(baseNameOr(url, QStringLiteral("file")))));
}

bool ZPFileCompareViewController::confirmActionWithTitle(const QString &title, const QString &message,
                                                         const QString &actionTitle)
{
    return ZPDialog::confirmTitle(title, message, actionTitle);
}

void ZPFileCompareViewController::informWithTitle(const QString &title, const QString &message)
{
    ZPDialog::informTitle(title, message);
}

std::optional<QUrl> ZPFileCompareViewController::runSavePanel(const ZPSaveRequest &request)
{
    // An unset savePanel callback counts as a cancelled panel. Callers therefore have just one
    // case to handle, and a returned URL is never empty.
    const QUrl chosen = savePanel ? savePanel(request) : QUrl();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

// Reports a failed write to the user itself, so callers only need to stop on false. An empty URL
// returns false without a message.
bool ZPFileCompareViewController::writeText(const QByteArray &bytes, const QUrl &url)
{
    if (url.isEmpty())
        return false;
    // Access to the path has to start before the file is opened.
    ZPBookmarkStore::shared()->startAccessingPath(url.toLocalFile());
    QSaveFile file(url.toLocalFile());
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed open,
    // short write or failed commit leaves the existing file as it was. The URL is remembered only
    // after the commit.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        ZPBookmarkStore::shared()->rememberURL(url);
        return true;
    }
    const QString reason = file.errorString().isEmpty() ? QStringLiteral("Unknown error") : file.errorString();
    informWithTitle(QStringLiteral("Could not save file"), QStringLiteral("“%1”: %2").arg(nameOf(url), reason));
    return false;
}

// Returns the URL itself when it can be rewritten in place, otherwise the user's choice, or
// nothing on cancel. moveChanges compares the result with its target to tell the two cases apart.
std::optional<QUrl> ZPFileCompareViewController::destinationURLForUpdating(const QUrl &url)
{
    if (canWriteTextInPlaceForURL(url))
        return url;
    return runSavePanel({nameOf(textSidecarURLForURL(url)), folderOf(url),
                         QStringLiteral("%1 is a document file. Choose a text file to save the updated content.")
                             .arg(nameOf(url)),
                         QStringLiteral("txt")});
}

// A move writes text computed from what was read; a file that changed on disk
// since then would lose its newer content.
bool ZPFileCompareViewController::destinationUnchanged(const QUrl &destination, const ZPCompareSide &side)
{
    if (ZPFileStamp::ofPath(destination.toLocalFile()) == side.stamp)
        return true;
    const bool again = confirmActionWithTitle(
        QStringLiteral("File Changed on Disk"),
        QStringLiteral("%1 has changed since it was compared. Copying now would overwrite its newer content, so "
                       "nothing was written. Compare the files again to see the current content.")
            .arg(nameOf(destination)),
        QStringLiteral("Compare Again"));
    // Either answer ends in false, so the caller must not write. The flag is set before the
    // comparison starts, since it applies to the next one.
    if (again) {
        m_omitNextHistoryEntry = true;
        compareLeftURL(m_left, m_right);
    }
    return false;
}

// The file rewritten in place keeps its own lines byte for byte: only the
// carried lines are encoded. The file is the one compared (its stamp was just
// checked); when its lines cannot be kept, the whole merged text is written.
QByteArray ZPFileCompareViewController::bytesKeepingOwnLines(const QUrl &target, bool preferRight,
                                                           const ZPTextFileFormat &format,
                                                           const QByteArray &mergedText) const
{
    QFile file(target.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return mergedText;
    const QByteArray stored = file.readAll();
    // An empty optional means the stored lines could not be matched up, and the fully encoded text
    // is used instead.
    return ZPMergedBytes::mergedBytes(*m_result, preferRight, stored, format).value_or(mergedText);
}

// Carries added lines left or removed lines right, then compares again. The order matters: the
// text is built and encoded before the question so the question can mention the encoding, and the
// stamp is checked after it so that changes made while the dialog was open are noticed.
void ZPFileCompareViewController::moveChanges(bool toLeft)
{
    const QUrl target = toLeft ? m_left : m_right;
    if (!canPerformDocumentTextAction() || target.isEmpty())
        return;
    if ((toLeft ? m_result->addedCount : m_result->removedCount) <= 0) {
        informWithTitle(QStringLiteral("Nothing to Copy"),
                        toLeft ? QStringLiteral("There is no added content in the right file to copy to the left file.")
                               : QStringLiteral("There is no removed content in the left file to copy to the right file."));
        return;
    }
    const ZPCompareSide &side = toLeft ? m_leftSide : m_rightSide;
    // The same !toLeft is passed to bytesKeepingOwnLines below; both must agree, or the bytes kept
    // in place would describe a different merge from this text.
    const QString text = ZPDiffEngine::mergedTextFromResult(*m_result, !toLeft);
    const bool inPlace = canWriteTextInPlaceForURL(target);
    bool fellBackToUtf8 = false;
    // Encoded in the target's own format; the flag reports that this format could not hold the
    // text. It matters only in place, as a new text file is written as UTF-8 anyway.
    const QByteArray inPlaceBytes = side.format.encode(text, &fellBackToUtf8);

    QString message = toLeft ? QStringLiteral("This will copy all added content from the right file to the left file.")
                             : QStringLiteral("This will copy all removed content from the left file to the right file.");
    if (!inPlace)
        message += QStringLiteral("\n\n%1 is a document file, so the updated text will be saved as a new text file "
                                  "instead of overwriting the original.")
                       .arg(nameOf(target));
    else if (fellBackToUtf8)
        message += QStringLiteral("\n\nSome of the copied text cannot be written in %1, so %2 will be saved as UTF-8.")
                       .arg(side.format.encodingName(), nameOf(target));
    if (!confirmActionWithTitle(toLeft ? QStringLiteral("Copy Added Content?") : QStringLiteral("Copy Removed Content?"),
                                message, QStringLiteral("Copy")))
        return;
    const std::optional<QUrl> destination = destinationURLForUpdating(target);
    if (!destination)
        return;
    const bool sameFile = *destination == target;
    // Another destination was not part of the comparison, so there is no stamp to check it
    // against.
    if (sameFile && !destinationUnchanged(*destination, side))
        return;
    if (!writeText(sameFile ? bytesKeepingOwnLines(target, !toLeft, side.format, inPlaceBytes) : text.toUtf8(),
                   *destination))
        return;
    // The written file takes the target's place in the new comparison. If "a.docx" on the left was
    // saved as "a-updated.txt", the left side now shows that text file.
    if (toLeft)
        compareLeftURL(*destination, m_right);
    else
        compareLeftURL(m_left, *destination);
}

void ZPFileCompareViewController::mergeToLeft()
{
    moveChanges(true);
}

void ZPFileCompareViewController::mergeToRight()
{
    moveChanges(false);
}

// Writes the combined text of both sides as UTF-8 to a newly chosen file and leaves the current
// comparison on screen.
void ZPFileCompareViewController::mergeBoth()
{
    if (!canPerformDocumentTextAction())
        return;
    if (!confirmActionWithTitle(
            QStringLiteral("Merge Files?"),
            QStringLiteral("This will merge all content text from the left file and the right file into a new file."),
            QStringLiteral("Merge")))
        return;
    // Both names go into one arg() call, which substitutes in a single pass, so a "%2" inside the
    // left file's name stays as it is. "a.txt" and "b.txt" suggest "a-b-merged.txt".
    const QString name = QStringLiteral("%1-%2-merged.txt")
                             .arg(baseNameOr(m_left, QStringLiteral("left")), baseNameOr(m_right, QStringLiteral("right")));
    const std::optional<QUrl> destination = runSavePanel(
        {name, folderOf(m_right), QStringLiteral("Choose a location and name for the merged file."), QStringLiteral("txt")});
    if (destination)
        writeText(ZPDiffEngine::combinedTextFromResult(*m_result).toUtf8(), *destination);
}

void ZPFileCompareViewController::exportResult()
{
    if (!canPerformDocumentTextAction()) {
        informWithTitle(QStringLiteral("Nothing to Export"),
                        QStringLiteral("Compare two document files first, then export the result to a PDF file."));
        return;
    }
    const QString name = QStringLiteral("%1-%2-compare.pdf")
                             .arg(baseNameOr(m_left, QStringLiteral("left")), baseNameOr(m_right, QStringLiteral("right")));
    const std::optional<QUrl> destination = runSavePanel(
        {name, folderOf(m_right), QStringLiteral("Export the current file compare result to a PDF file."),
         QStringLiteral("pdf")});
    if (!destination)
        return;
    // Remembered before the export here, whereas writeText does so after its commit.
    ZPBookmarkStore::shared()->rememberURL(*destination);
    QString error;
    if (ZPDiffEngine::exportResult(m_result.get(), m_left.toLocalFile(), m_right.toLocalFile(), *destination, &error)) {
        // The handler is optional; without one a successful export ends silently.
        if (revealHandler)
            revealHandler({destination->toLocalFile()});
        return;
    }
    informWithTitle(QStringLiteral("Could not export the file compare result"),
                    error.isEmpty() ? QStringLiteral("Unknown error") : error);
}
