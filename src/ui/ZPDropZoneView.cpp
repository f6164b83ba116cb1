/*
 * Turns a drag from a file manager into a filtered list of local locations, and shows by border
 * and fill that a drag is over the box. Entering checks only that the drag carries a local file;
 * the file and folder rules wait until the drop, where performDragOperation filters, trims and
 * passes the result to droppedURLsHandler. Leaving and dropping both end the highlight that
 * entering began.
 */
#include "ui/ZPDropZoneView.h"

#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

namespace {

constexpr qreal kCornerRadius = 10;
constexpr int kLabelSideInset = 12;
constexpr qsizetype kMaxLocationsWithoutMultiple = 2;

QList<QUrl> localFiles(const QMimeData *data)
{
    QList<QUrl> locations;
    if (!data || !data->hasUrls())
        return locations;
    for (const QUrl &location : data->urls()) {
        if (location.isLocalFile())
            locations.append(location);
    }
    return locations;
}

} // namespace

ZPDropZoneView::ZPDropZoneView(QWidget *parent)
    : ZPBoxView(Qt::transparent, kCornerRadius, parent)
    , m_label(ZPThemeFactory::labelWithString(QString(), 12, QFont::Normal, ZPTheme::tertiaryText(), this))
{
    setAcceptDrops(true);
    m_label->setAlignment(Qt::AlignCenter);
    // The label lies over the box, so mouse events have to pass through it to reach the box.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setPlaceholder(QStringLiteral("Drop files here"));
    setHighlightedState(false);
}

void ZPDropZoneView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    m_label->setFullText(placeholder);
}

void ZPDropZoneView::setHighlightedState(bool highlighted)
{
    m_highlighted = highlighted;
    QColor normalFill(Qt::white);
    normalFill.setAlphaF(0.02f);
    QColor highlightedFill = QColor::fromRgbF(0.84f, 0.66f, 0.27f);
    highlightedFill.setAlphaF(0.08f);
    setBorderColor(highlighted ? ZPTheme::accent() : ZPTheme::dropBorder());
    setFillColor(highlighted ? highlightedFill : normalFill);
}

// Looks at the disk, so a path that does not exist counts as no folder: foldersOnly refuses it,
// filesOnly lets it through. With both flags set nothing is accepted.
bool ZPDropZoneView::accepts(const QUrl &location) const
{
    const bool isFolder = QFileInfo(location.toLocalFile()).isDir();
    if (foldersOnly && !isFolder)
        return false;
    return !(filesOnly && isFolder);
}

bool ZPDropZoneView::performDragOperation(const QList<QUrl> &locations)
{
    // A drop is not followed by a leave event, so the highlight has to end here, before the early
    // return for a refused drop.
    setHighlightedState(false);
    QList<QUrl> accepted;
    for (const QUrl &location : locations) {
        if (accepts(location))
            accepted.append(location);
    }
    if (accepted.isEmpty())
        return false;
    // Trimming comes after filtering, so refused locations use up no place: of five accepted ones
    // the first two remain.
    if (!allowsMultiple && accepted.size() > kMaxLocationsWithoutMultiple)
        accepted.resize(kMaxLocationsWithoutMultiple);
    if (droppedURLsHandler)
        droppedURLsHandler(accepted);
    return true;
}

void ZPDropZoneView::dragEnterEvent(QDragEnterEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    setHighlightedState(true);
    // Copy is chosen whatever the source proposes, so the source is not told that its files were
    // moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ZPDropZoneView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setHighlightedState(false);
    event->accept();
}

void ZPDropZoneView::dropEvent(QDropEvent *event)
{
    if (performDragOperation(localFiles(event->mimeData()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ZPDropZoneView::resizeEvent(QResizeEvent *event)
{
    ZPBoxView::resizeEvent(event);
    m_label->setGeometry(rect().adjusted(kLabelSideInset, 0, -kLabelSideInset, 0));
}
