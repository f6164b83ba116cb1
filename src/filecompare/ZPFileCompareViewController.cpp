/*
 * Drives a two-file comparison from the choice of files to the view, footer, fact panel and
 * buttons. compareLeftURL resets the state, fills in quick facts and calls showMode, which selects
 * the view and starts the background work. Text results and loaded facts are applied only if their
 * locations still equal m_left and m_right. A pair that starts as text can move to the inspect
 * mode once it has been read. The footer labels are shared by the modes, so each mode sets their
 * text, visibility and jumps anew. refreshMeta and updateDocumentActionButtons redraw from the
 * stored state and must follow a change to it.
 */
#include "filecompare/ZPFileCompareViewController.h"

#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"
#include "extract/ZPMediaMetadata.h"
#include "filecompare/ZPDiffCompareView.h"
#include "filecompare/ZPFileInfoPanel.h"
#include "filecompare/ZPFooterJumpLabel.h"
#include "filecompare/ZPInspectHost.h"
#include "filecompare/ZPMediaHost.h"
#include "filecompare/ZPPdfCompareHost.h"
#include "store/ZPAppSettings.h"
#include "store/ZPBookmarkStore.h"
#include "store/ZPHistoryItem.h"
#include "store/ZPHistoryStore.h"
#include "textdiff/ZPDiffEngine.h"
#include "ui/ZPBackgroundRunner.h"
#include "ui/ZPButton.h"
#include "ui/ZPFileManager.h"
#include "ui/ZPCenteredMessageView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPPathBarView.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSearchFieldWidth = 220;
constexpr int kSwapButtonSize = 32;

// The facts a comparison shows beside it. Only regular files are read for
// the digest and text.
ZPFileMeta fullMetaFor(const QUrl &url, bool readTextStats)
{
    const bool regular = ZPCompareSide::isRegularFile(url);
    return ZPFileMeta::metaForURL(url, regular, regular && readTextStats);
}

} // namespace

// What the background text task hands back: both sides as read (without
// their texts) and the comparison, absent when a side could not be read.
struct ZPFileCompareViewController::TextOutcome {
    // When reading the left side fails, the task returns before the right side is read, so right
    // is then still default-constructed.
    ZPCompareSide left;
    ZPCompareSide right;
    std::shared_ptr<const ZPDiffResult> result;
    // A side is not text (binary data): the pair belongs to the inspect mode.
    bool otherFile = false;
};

ZPFileCompareViewController::ZPFileCompareViewController(QWidget *parent)
    : ZPSectionController(QStringLiteral("File Compare"),
                          QStringLiteral("Choose two files to compare, or drop them here."),
                          QStringLiteral("Choose Files…"), parent)
    , m_runner(new ZPBackgroundRunner(this))
{
    // This is only the default; savePanel is a public function object, so a caller can put another
    // one in place of the dialog.
    savePanel = [this](const ZPSaveRequest &request) {
        const QString filter = request.fileType == QLatin1String("pdf") ? QStringLiteral("PDF files (*.pdf)")
                                                                          : QStringLiteral("Text files (*.txt)");
        QFileDialog dialog(window(), request.message, request.startFolder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.fileType);
        dialog.setLabelText(QFileDialog::LookIn, request.message);
        dialog.selectFile(request.suggestedName);
        // The second test keeps first() from being called on an empty list.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
            return QUrl();
        return dialog.selectedUrls().first();
    };
    revealHandler = &ZPFileManager::revealPaths;

    buildHeader();
    auto *content = new QHBoxLayout;
    content->setContentsMargins(0, 12, 0, 0);
    content->setSpacing(0);
    // The runner already exists here, being made in the initializer list; the inspect and media
    // hosts need it when they are built.
    content->addWidget(buildComparisonArea(), 1);
    m_infoPanel = new ZPFileInfoPanel(contentArea());
    content->addWidget(m_infoPanel);
    auto *column = new QVBoxLayout(contentArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(content, 1);
    column->addWidget(buildFooter());

    const ZPAppSettings *settings = ZPAppSettings::shared();
    // Kept so that appSettingsDidChange can tell a change of these two options from a change of
    // some other setting.
    m_lastIgnoreWhitespace = settings->ignoreWhitespace();
    m_lastIgnoreCase = settings->ignoreCase();
    connect(ZPAppSettings::shared(), &ZPAppSettings::didChange, this,
            &ZPFileCompareViewController::appSettingsDidChange);
    // Has to come last: it clears the hosts, the search field, the path bars, the info panel and
    // the buttons, all of which must exist by now.
    presentEmptyState();
}

ZPFileCompareViewController::~ZPFileCompareViewController() = default;

void ZPFileCompareViewController::buildHeader()
{
    m_startOver = ZPButton::buttonWithTitle(QStringLiteral("Start Over"), ZPButton::kStandardStyle,
                                            [this] { startOver(); }, this);
    m_startOver->setToolTip(QStringLiteral("Go back to Start"));
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Find in file…"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(kSearchFieldWidth);
    // textEdited fires for typing but not for setText(), so text set by the program does not start
    // a search.
    connect(m_search, &QLineEdit::textEdited, this, &ZPFileCompareViewController::searchTextChanged);
    auto *top = new QHBoxLayout;
    top->addWidget(m_startOver);
    top->addStretch(1);
    top->addWidget(m_search);
    headerLayout()->addLayout(top);
    headerLayout()->addSpacing(12);

    // Has to come right before the lookup of the header's last item; a row added in between would
    // be taken for the path bars.
    addPathBarPair([this](bool left) { pickSide(left); });
    m_swap = ZPButton::buttonWithTitle(QStringLiteral("⇄"), ZPButton::kStandardStyle, [this] { swapSides(); }, this);
    m_swap->setToolTip(QStringLiteral("Switch left and right"));
    m_swap->setFixedSize(kSwapButtonSize, kSwapButtonSize);
    // The path bars sit in the header's last row; the swap button goes between them.
    auto *bars = qobject_cast<QHBoxLayout *>(headerLayout()->itemAt(headerLayout()->count() - 1)->layout());
    bars->insertWidget(1, m_swap);
}

QWidget *ZPFileCompareViewController::buildComparisonArea()
{
    m_comparison = new QStackedWidget(contentArea());
    m_diffView = new ZPDiffCompareView(m_comparison);
    m_messageView = new ZPCenteredMessageView(m_comparison);
    // The inspect and media hosts work through the controller's runner. The PDF host gets none,
    // since the controller itself starts the page comparison and passes the rows on.
    m_inspectHost = new ZPInspectHost(m_runner, m_comparison);
    connect(m_inspectHost, &ZPInspectHost::pairShown, this, &ZPFileCompareViewController::showInspectedPair);
    m_mediaHost = new ZPMediaHost(m_runner, m_comparison);
    connect(m_mediaHost, &ZPMediaHost::infoRowsChanged, this, &ZPFileCompareViewController::refreshMeta);
    m_pdfHost = new ZPPdfCompareHost(m_comparison);
    // The element type is spelled out because the views have different classes, and a bare braced
    // list in the loop would not compile. The diff view is added first, which makes it the stack's
    // initial page.
    const std::initializer_list<QWidget *> views{m_diffView, m_messageView, m_inspectHost, m_mediaHost, m_pdfHost};
    for (QWidget *view : views)
        m_comparison->addWidget(view);
    return m_comparison;
}

QWidget *ZPFileCompareViewController::buildFooter()
{
    auto *footer = new QWidget(contentArea());
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    m_added = new ZPFooterJumpLabel(ZPDiffRow::Added, footer);
    m_removed = new ZPFooterJumpLabel(ZPDiffRow::Removed, footer);
    m_modified = new ZPFooterJumpLabel(ZPDiffRow::Modified, footer);
    for (ZPFooterJumpLabel *label : {m_added, m_removed, m_modified}) {
        // The mode is looked at when the label is clicked, so the same three labels serve both
        // text rows and PDF page pairs.
        label->jumpAction = [this](ZPFooterJumpLabel *clicked) {
            if (m_mode == Mode::Pdf)
                jumpToNextPDFKind(clicked->tag());
            else
                jumpToNextDiffKind(clicked->tag());
        };
        layout->addWidget(label);
    }
    setFooterItem(ZPDiffRow::Added, ZPTheme::addedDot(), QStringLiteral("0 added"));
    setFooterItem(ZPDiffRow::Removed, ZPTheme::removedDot(), QStringLiteral("0 removed"));
    setFooterItem(ZPDiffRow::Modified, ZPTheme::differentDot(), QStringLiteral("0 modified"));
    layout->addStretch(1);
    layout->setSpacing(8);
    m_moveLeft = ZPButton::buttonWithTitle(QStringLiteral("← Move"), ZPButton::kStandardStyle,
                                           [this] { mergeToLeft(); }, footer);
    m_moveRight = ZPButton::buttonWithTitle(QStringLiteral("Move →"), ZPButton::kStandardStyle,
                                            [this] { mergeToRight(); }, footer);
    m_merge = ZPButton::buttonWithTitle(QStringLiteral("Merge"), ZPButton::kPrimaryStyle, [this] { mergeBoth(); },
                                        footer);
    m_export = ZPButton::buttonWithTitle(QStringLiteral("Export Result"), ZPButton::kStandardStyle,
                                         [this] { exportResult(); }, footer);
    for (ZPButton *button : {m_moveLeft, m_moveRight, m_merge, m_export})
        layout->addWidget(button);
    return footer;
}

// Maps a row kind to its label; a kind other than these three gives null.
ZPFooterJumpLabel *ZPFileCompareViewController::footerLabel(qint64 kind) const
{
    switch (kind) {
    case ZPDiffRow::Added: return m_added;
    case ZPDiffRow::Removed: return m_removed;
    case ZPDiffRow::Modified: return m_modified;
    default: return nullptr;
    }
}

// The stack keeps its last page when the empty state is shown, so currentWidget() alone would
// still name the view of the previous pair.
QWidget *ZPFileCompareViewController::visibleComparisonView() const
{
    return isShowingEmptyState() ? nullptr : m_comparison->currentWidget();
}

quint64 ZPFileCompareViewController::compareGeneration() const
{
    return m_runner->generation();
}

bool ZPFileCompareViewController::isComparing() const
{
    return m_runner->isBusy();
}

// The order of the tests decides mixed pairs: an archive beside a video goes to Inspect, as
// archives are tested first. One PDF beside a text file passes all three tests and ends in Text.
ZPFileCompareViewController::Mode ZPFileCompareViewController::modeByKinds(const QUrl &left, const QUrl &right)
{
    const auto either = [&](bool (*test)(const QUrl &)) { return test(left) || test(right); };
    if (either(&ZPArchiveEngine::isArchiveURL))
        return Mode::Inspect;
    if (either(&ZPDocumentText::isMediaURL))
        return Mode::Media;
    if (ZPDocumentText::isPDFURL(left) && ZPDocumentText::isPDFURL(right))
        return Mode::Pdf;
    return Mode::Text;
}

// Takes the kind names that showMode passes to the footer, so a name changed there must change
// here too. "File" has no case of its own and gets the dot for other kinds.
QColor ZPFileCompareViewController::dotColorForKind(const QString &kind)
{
    if (kind == QLatin1String("Photos") || kind == QLatin1String("Photo") || kind == QLatin1String("Media"))
        return ZPTheme::kindPhotoDot();
    if (kind == QLatin1String("Video"))
        return ZPTheme::kindVideoDot();
    if (kind == QLatin1String("Audio"))
        return ZPTheme::kindAudioDot();
    if (kind == QLatin1String("Archive"))
        return ZPTheme::kindArchiveDot();
    return ZPTheme::kindOtherDot();
}

// Takes the locations by value: callers pass the controller's own fields.
void ZPFileCompareViewController::compareLeftURL(QUrl left, QUrl right)
{
    // Playback of the previous pair is stopped before anything is replaced, since the new pair may
    // open in a mode without the media view.
    m_mediaHost->stopMediaPlayback();
    m_left = left;
    m_right = right;
    ZPBookmarkStore::shared()->startAccessingPath(left.toLocalFile());
    ZPBookmarkStore::shared()->startAccessingPath(right.toLocalFile());
    setPathTexts(left.toLocalFile(), right.toLocalFile());
    showContent();
    // Quick facts, without digest or text statistics, fill the panel at once;
    // loadFileMetaInBackground replaces them later. They must be set before showMode, which writes
    // encodingName through these optionals.
    m_leftMeta = ZPFileMeta::metaForURL(left, false, false);
    m_rightMeta = ZPFileMeta::metaForURL(right, false, false);
    // The previous outcome is cleared before the new work starts. With m_result empty the merge
    // and export buttons stay hidden until a new text result arrives, and with m_failure empty a
    // settings change can run this pair again.
    m_result.reset();
    m_failure.clear();
    m_leftSide = ZPCompareSide();
    m_rightSide = ZPCompareSide();
    m_diffView->displayResult(nullptr);
    m_pdfHost->clearPDFPages();
    // A failed pair hides all three labels. They are shown again before showMode, which may then
    // hide the Modified label for its own footer.
    setFooterLabelsVisible(true);
    showMode(modeByKinds(left, right));
    // Reads m_mode, so it has to follow showMode.
    updateDocumentActionButtons();
    refreshMeta();

    const QString title = ZPSectionPage::pairTitle(left.toLocalFile(), right.toLocalFile());
    showTitle(title);
    // The flag holds for one comparison only: appSettingsDidChange sets it just before its rerun,
    // and it is used up here.
    if (m_omitNextHistoryEntry)
        m_omitNextHistoryEntry = false;
    else
        addHistoryEntry(title);
}

void ZPFileCompareViewController::addHistoryEntry(const QString &title)
{
    ZPHistoryStore::shared()->addItemWithKind(ZPHistoryItem::kFileCompareKind,
                                              {m_left.toLocalFile(), m_right.toLocalFile()}, title);
}

// Selects the view for the mode and starts its background work. Besides compareLeftURL,
// finishDocumentCompare calls it to move a text pair to Inspect. It does not redraw the info panel
// or the action buttons itself; both callers do that afterwards.
void ZPFileCompareViewController::showMode(Mode mode)
{
    m_mode = mode;
    m_search->setVisible(mode == Mode::Text);
    switch (mode) {
    case Mode::Inspect: {
        m_comparison->setCurrentWidget(m_inspectHost);
        // The pairs copy the locations but point to the optionals, so the names are written to the
        // fields themselves.
        for (auto [url, meta] : {std::pair{m_left, &m_leftMeta}, std::pair{m_right, &m_rightMeta}}) {
            // Archive and media names replace whatever was there. Otherwise a name already found,
            // such as "Binary" from finishDocumentCompare, is kept, and only an empty name or the
            // dash becomes "File".
            if (ZPArchiveEngine::isArchiveURL(url))
                (*meta)->encodingName = QStringLiteral("Archive");
            else if (ZPDocumentText::isMediaURL(url))
                (*meta)->encodingName = ZPDocumentText::mediaKindNameForURL(url);
            else if ((*meta)->encodingName.isEmpty() || (*meta)->encodingName == QStringLiteral("\u2014"))
                (*meta)->encodingName = QStringLiteral("File");
        }
        const bool archive = ZPArchiveEngine::isArchiveURL(m_left) || ZPArchiveEngine::isArchiveURL(m_right);
        const QString kind = archive ? QStringLiteral("Archive") : QStringLiteral("File");
        // Clearing comes before the footer update, which reads the host's marking and could
        // otherwise show the entry count of the previous pair.
        m_inspectHost->clear();
        updateFooterWithKind(kind, false);
        loadFileMetaInBackground(m_left, m_right, kind);
        return m_inspectHost->showPair(m_left, m_right);
    }
    case Mode::Media: {
        m_comparison->setCurrentWidget(m_mediaHost);
        // In a mixed pair only the media side is named here; the other side keeps the name from
        // its quick facts.
        for (auto [url, meta] : {std::pair{m_left, &m_leftMeta}, std::pair{m_right, &m_rightMeta}}) {
            if (ZPDocumentText::isMediaURL(url))
                (*meta)->encodingName = ZPDocumentText::mediaKindNameForURL(url);
        }
        const auto both = [this](bool (*test)(const QUrl &)) { return test(m_left) && test(m_right); };
        const auto either = [this](bool (*test)(const QUrl &)) { return test(m_left) || test(m_right); };
        // The first match wins: two images give "Photos", an image with a video "Video", an image
        // with a sound file "Audio". An image beside a file that is no media at all stays "Media".
        QString kind = QStringLiteral("Media");
        if (both(&ZPDocumentText::isImageURL))
            kind = QStringLiteral("Photos");
        else if (either(&ZPDocumentText::isVideoURL))
            kind = QStringLiteral("Video");
        else if (either(&ZPDocumentText::isAudioURL))
            kind = QStringLiteral("Audio");
        updateFooterWithKind(kind, false);
        loadFileMetaInBackground(m_left, m_right, kind);
        return m_mediaHost->showPair(m_left, m_right, m_leftMeta, m_rightMeta);
    }
    case Mode::Pdf:
        m_comparison->setCurrentWidget(m_pdfHost);
        // A stand-by name while the pages are compared; finishPDFCompare puts the page count in
        // its place.
        m_leftMeta->encodingName = QStringLiteral("PDF");
        m_rightMeta->encodingName = QStringLiteral("PDF");
        showComparingFooter(QStringLiteral("Comparing pages…"));
        return loadPDFCompareLeftURL(m_left, m_right);
    case Mode::Text:
        m_comparison->setCurrentWidget(m_diffView);
        showComparingFooter(QStringLiteral("Comparing…"));
        return startTextCompare();
    // Nothing to start here; presentEmptyState sets this mode itself and does the clearing.
    case Mode::Empty: return;
    }
}

// Reads both files and compares their texts. A side that turns out not to
// be text sends the pair to the inspect mode, as the kinds would have.
void ZPFileCompareViewController::startTextCompare()
{
    // The locations, the reader and the options are copied so that the background task does not
    // touch the controller's members, which may change while it runs.
    const QUrl left = m_left;
    const QUrl right = m_right;
    const auto reader = sideReader;
    const ZPLineOptions options = ZPAppSettings::shared()->lineOptions();
    m_runner->run(
        [left, right, reader, options](const ZPTaskContext &context) {
            TextOutcome outcome;
            outcome.left = reader(left);
            // Checked between the two reads, so a stopped comparison does not go on to read the
            // second file.
            if (context.isStopped() || !outcome.left.failure.isEmpty())
                return outcome;
            outcome.right = reader(right);
            if (context.isStopped() || !outcome.right.failure.isEmpty())
                return outcome;
            // No failure was reported by now, so a missing text means that the file was read but
            // is not text.
            if (!outcome.left.text || !outcome.right.text) {
                outcome.otherFile = true;
                // Returns with any text still in place, because finishDocumentCompare recognises
                // the binary side by its missing text.
                return outcome;
            }
            outcome.result = std::make_shared<const ZPDiffResult>(
                ZPDiffEngine::compareLeftText(*outcome.left.text, *outcome.right.text, options));
            // The texts are dropped once compared; the controller keeps the sides for as long as
            // the pair is shown and needs only their other fields.
            outcome.left.text.reset();
            outcome.right.text.reset();
            return outcome;
        },
        [this, left, right](TextOutcome outcome) { finishDocumentCompare(std::move(outcome), left, right); });
}

// The runner applies only the newest request's result; the locations are
// checked as well, since an empty state or a chosen side changes them.
void ZPFileCompareViewController::finishDocumentCompare(TextOutcome outcome, const QUrl &left, const QUrl &right)
{
    if (left != m_left || right != m_right)
        return;
    // Stored before the branches below, which all read the sides from the fields and no longer
    // from the outcome.
    m_leftSide = std::move(outcome.left);
    m_rightSide = std::move(outcome.right);
    if (outcome.otherFile) {
        // Only the side without text becomes "Binary". This has to come before showMode, which
        // leaves a name that is already set alone.
        for (auto [side, meta] : {std::pair{&m_leftSide, &m_leftMeta}, std::pair{&m_rightSide, &m_rightMeta}}) {
            if (!side->text)
                (*meta)->encodingName = QStringLiteral("Binary");
        }
        // Inspect loads the facts of both files itself, so this branch, unlike the other two, does
        // not ask for them.
        showMode(Mode::Inspect);
        refreshMeta();
        updateDocumentActionButtons();
        Q_EMIT comparisonFinished();
        return;
    }
    // At most one side carries a failure, as the task stops at the first. The general message
    // covers an outcome with neither result nor failure, as when the task stopped early.
    if (!outcome.result) {
        const QString failure = !m_leftSide.failure.isEmpty() ? m_leftSide.failure : m_rightSide.failure;
        showFailure(failure.isEmpty() ? ZPCompareSide::failureMessage(left.toLocalFile(), QStringLiteral("it could not be read"))
                                      : failure);
        // The facts are still loaded, so the info panel is completed even for a pair that could
        // not be compared.
        loadFileMetaInBackground(left, right, QString());
        Q_EMIT comparisonFinished();
        return;
    }
    m_result = std::move(outcome.result);
    // An empty kind leaves the quick name standing. Setting the kind before the facts are
    // requested lets it carry over to the full facts.
    if (!m_leftSide.kind.isEmpty())
        m_leftMeta->encodingName = m_leftSide.kind;
    if (!m_rightSide.kind.isEmpty())
        m_rightMeta->encodingName = m_rightSide.kind;
    m_diffView->displayResult(m_result);
    showFooterCounts(m_result->addedCount, m_result->removedCount, m_result->modifiedCount, QStringLiteral("line"));
    updateDocumentActionButtons();
    loadFileMetaInBackground(left, right, QString());
    Q_EMIT comparisonFinished();
}

// The mode stays Text while the message page covers the diff view. The stored message then keeps
// appSettingsDidChange from running the pair again.
void ZPFileCompareViewController::showFailure(const QString &message)
{
    m_failure = message;
    m_messageView->setMessage(message);
    m_comparison->setCurrentWidget(m_messageView);
    setFooterLabelsVisible(false);
    updateDocumentActionButtons();
}

// Puts the waiting text in the Added label and empties the other two. The Modified label is shown
// because a preceding pair may have hidden it. Jumps are off until showFooterCounts turns them on.
void ZPFileCompareViewController::showComparingFooter(const QString &text)
{
    m_modified->show();
    setFooterItem(ZPDiffRow::Added, ZPTheme::addedDot(), text);
    setFooterItem(ZPDiffRow::Removed, ZPTheme::removedDot(), QString());
    setFooterItem(ZPDiffRow::Modified, ZPTheme::differentDot(), QString());
    for (ZPFooterJumpLabel *label : {m_added, m_removed, m_modified}) {
        setFooterJumpEnabled(false, label);
        label->setToolTip(QString());
    }
}

// The counts of a finished comparison; unit names what is counted ("line", "page").
void ZPFileCompareViewController::showFooterCounts(qint64 added, qint64 removed, qint64 modified, const QString &unit)
{
    const struct {
        ZPFooterJumpLabel *label;
        QColor dot;
        qint64 count;
        const char *format;
        const char *kindName;
    } items[] = {
        {m_added, ZPTheme::addedDot(), added, "%1 added", "added"},
        {m_removed, ZPTheme::removedDot(), removed, "%1 removed", "removed"},
        {m_modified, ZPTheme::differentDot(), modified, "%1 modified", "modified"},
    };
    m_modified->show();
    for (const auto &item : items) {
        // With 3 modified lines the label reads "3 modified", can be clicked and has the tip
        // "Click to jump to the next modified line". With 0 it keeps its text but loses both the
        // jump and the tip.
        item.label->setItem(item.dot, QString::fromLatin1(item.format).arg(item.count));
        setFooterJumpEnabled(item.count > 0, item.label);
        item.label->setToolTip(item.count != 0 ? QStringLiteral("Click to jump to the next %1 %2")
                                                     .arg(QLatin1String(item.kindName), unit)
                                               : QString());
    }
}

void ZPFileCompareViewController::setFooterLabelsVisible(bool visible)
{
    for (ZPFooterJumpLabel *label : {m_added, m_removed, m_modified})
        label->setVisible(visible);
}

// Reads the full facts of both files in the background and replaces the quick ones. An empty kind
// stands for text and PDF pairs: text statistics are read and the footer is left alone. With a
// kind, the statistics are skipped and the footer is set again when the digests are known.
void ZPFileCompareViewController::loadFileMetaInBackground(const QUrl &left, const QUrl &right, const QString &kind)
{
    const bool textStats = kind.isEmpty();
    const auto work = [left, right, textStats](const ZPTaskContext &context) {
        std::pair<ZPFileMeta, ZPFileMeta> metas{fullMetaFor(left, textStats), ZPFileMeta()};
        // Skips the second file when the task was stopped during the first, as each may need a
        // full read for its digest.
        if (!context.isStopped())
            metas.second = fullMetaFor(right, textStats);
        return metas;
    };
    const auto apply = [this, left, right, kind](std::pair<ZPFileMeta, ZPFileMeta> metas) {
        if (left != m_left || right != m_right)
            return;
        // The fresh facts replace the whole record, so a name set since, such as "Binary" or "PDF
        // · 12 pages", is copied over first. An empty name or the dash counts as not set, and the
        // fresh one is used.
        const auto keepKind = [](const std::optional<ZPFileMeta> &current, ZPFileMeta &fresh) {
            if (current && !current->encodingName.isEmpty() && current->encodingName != QStringLiteral("\u2014"))
                fresh.encodingName = current->encodingName;
        };
        keepKind(m_leftMeta, metas.first);
        keepKind(m_rightMeta, metas.second);
        m_leftMeta = std::move(metas.first);
        m_rightMeta = std::move(metas.second);
        // The media host gets the new facts before refreshMeta, which prefers the host's rows to
        // the controller's own.
        if (m_mode == Mode::Media)
            m_mediaHost->reloadInfoRows(m_leftMeta, m_rightMeta);
        refreshMeta();
        if (!kind.isEmpty()) {
            // A digest must be present and not empty on the left; without this test, two files
            // with no digest would compare equal and be called identical.
            const bool identical = m_leftMeta->sha256 && !m_leftMeta->sha256->isEmpty()
                                   && m_leftMeta->sha256 == m_rightMeta->sha256;
            updateFooterWithKind(kind, identical);
        }
        Q_EMIT metaLoaded();
    };
    // PDF pages may still be in work here, and the runner applies only the newest result of run(),
    // so these facts must not take its place. With a kind, no text or page comparison is waiting
    // to be applied.
    if (kind.isEmpty())
        m_runner->runAlongside(work, apply);
    else
        m_runner->run(work, apply);
}

// Uses the count labels for other things: Added shows the kind, Removed whether the files are
// identical, and Modified stays hidden unless archive entries were compared. showMode passes false
// for identical, as no digest is known then; loadFileMetaInBackground calls again with the answer.
void ZPFileCompareViewController::updateFooterWithKind(const QString &kind, bool identical)
{
    m_modified->hide();
    m_modified->setItem(QColor(), QString());
    m_added->setItem(dotColorForKind(kind), kind);
    if (identical)
        m_removed->setItem(ZPTheme::identicalDot(), QStringLiteral("Identical files"));
    else
        m_removed->setItem(ZPTheme::differentDot(), QStringLiteral("Different files"));
    for (ZPFooterJumpLabel *label : {m_added, m_removed, m_modified}) {
        setFooterJumpEnabled(false, label);
        label->setToolTip(QString());
    }
    // Has to come last, since it may show the Modified label hidden above.
    showEntryDifferences();
}

// Two listed archives: a file's "Lines" counts its files until the full
// facts arrive, and the footer says how many entries differ.
void ZPFileCompareViewController::showInspectedPair()
{
    // A missing digest marks facts that are still the quick ones. Once the full facts are in,
    // their line count is not overwritten, whichever of the two arrives first.
    for (bool isLeft : {true, false}) {
        const std::optional<ZPInspectSide> &side = m_inspectHost->side(isLeft);
        std::optional<ZPFileMeta> &meta = isLeft ? m_leftMeta : m_rightMeta;
        if (side && side->listed && meta && !meta->sha256)
            meta->lineCount = side->fileEntryCount;
    }
    showEntryDifferences();
    refreshMeta();
}

void ZPFileCompareViewController::showEntryDifferences()
{
    // Outside Inspect, or with no marking, the label is left as the caller set it. This makes the
    // call harmless from updateFooterWithKind, which also serves the media mode.
    const std::optional<ZPArchivePairMarking> &marking = m_inspectHost->marking();
    if (m_mode != Mode::Inspect || !marking)
        return;
    const qsizetype count = marking->differingCount;
    const QString text = count == 0 ? QStringLiteral("No entries differ")
                         : count == 1 ? QStringLiteral("1 entry differs")
                                      : QStringLiteral("%1 entries differ").arg(count);
    // The text and dot follow the count: 0 gives "No entries differ" with the identical dot, 1
    // gives "1 entry differs", 5 gives "5 entries differ", both with the different dot.
    m_modified->setItem(count == 0 ? ZPTheme::identicalDot() : ZPTheme::differentDot(), text);
    m_modified->setToolTip(QStringLiteral("Entries on one side only or with different sizes"));
    m_modified->show();
}

void ZPFileCompareViewController::setFooterItem(qint64 kind, const QColor &dot, const QString &text)
{
    // footerLabel gives null for other kinds, so kind must be Added, Removed or Modified.
    footerLabel(kind)->setItem(dot, text);
}

void ZPFileCompareViewController::setFooterJumpEnabled(bool enabled, ZPFooterJumpLabel *label)
{
    if (label)
        label->setJumpEnabled(enabled);
}

void ZPFileCompareViewController::updateDocumentActionButtons()
{
    // A text result means both files were read as text or document text.
    const bool shown = m_mode == Mode::Text && m_result;
    for (ZPButton *button : {m_moveLeft, m_moveRight, m_merge, m_export})
        button->setVisible(shown);
    highlightMoveButtonsForKind(0);
}

// Rebuilds the info panel from the stored facts. It also runs in the empty state, where both
// optionals are empty.
void ZPFileCompareViewController::refreshMeta()
{
    QList<ZPFileAttributeRow> left;
    QList<ZPFileAttributeRow> right;
    QString title;
    if (m_mode == Mode::Media) {
        title = QStringLiteral("Media information");
        // The facts at hand until the media rows are read.
        const auto factsAtHand = [](const std::optional<ZPFileMeta> &meta) {
            return ZPMediaMetadata::rowsForURL(QUrl(), meta ? &*meta : nullptr);
        };
        // value_or works out its fallback even when the host has rows, so the fallback is built
        // from facts already loaded and given an empty location.
        left = m_mediaHost->infoRows(true).value_or(factsAtHand(m_leftMeta));
        right = m_mediaHost->infoRows(false).value_or(factsAtHand(m_rightMeta));
    } else {
        title = QStringLiteral("File information");
        left = ZPFileInfoPanel::basicRowsForMeta(m_leftMeta);
        right = ZPFileInfoPanel::basicRowsForMeta(m_rightMeta);
    }
    m_infoPanel->showEntries(title, ZPFileInfoPanel::mergedInfoFromLeft(left, right));
}

// Brings every mode back to the start. The runner is stopped first, and clearing the locations
// makes the callbacks turn away a text result or facts that still arrive. The mode is set before
// the panel and the buttons are redrawn, as both depend on it.
void ZPFileCompareViewController::presentEmptyState()
{
    m_runner->stop();
    m_mediaHost->stopMediaPlayback();
    m_inspectHost->clear();
    m_mode = Mode::Empty;
    showEmptyState();
    // Undoes the hiding done by showMode for the modes without text search.
    m_search->show();
    setPathTexts(QString(), QString());
    m_left.clear();
    m_right.clear();
    m_leftMeta.reset();
    m_rightMeta.reset();
    m_result.reset();
    m_failure.clear();
    m_diffView->displayResult(nullptr);
    m_pdfHost->clearPDFPages();
    refreshMeta();
    updateDocumentActionButtons();
    showSectionTitle();
}

void ZPFileCompareViewController::startOver()
{
    // A handler takes the place of the default reset; if the empty state is wanted as well, the
    // handler has to present it.
    if (startOverHandler)
        startOverHandler();
    else
        presentEmptyState();
}

void ZPFileCompareViewController::swapSides()
{
    // Relies on compareLeftURL taking copies. With references, left a and right b would go wrong:
    // m_left becomes b first, and m_right would then be set from m_left and become b as well.
    if (!m_left.isEmpty() && !m_right.isEmpty())
        compareLeftURL(m_right, m_left);
}

void ZPFileCompareViewController::chooseBoth()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), true, false, true);
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
    // Of three or more files the first two are compared and the others only remembered. A single
    // file becomes the left side and waits; pickSide starts the comparison once the right side is
    // chosen.
    if (locations.size() >= 2) {
        compareLeftURL(locations.at(0), locations.at(1));
    } else if (locations.size() == 1) {
        m_left = locations.first();
        leftPathBar()->setPathText(m_left.toLocalFile());
    }
}

std::optional<QUrl> ZPFileCompareViewController::pickFile()
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), true, false, false);
    if (locations.isEmpty())
        return std::nullopt;
    ZPBookmarkStore::shared()->rememberURL(locations.first());
    return locations.first();
}

void ZPFileCompareViewController::pickSide(bool left)
{
    const std::optional<QUrl> chosen = pickFile();
    if (!chosen)
        return;
    (left ? m_left : m_right) = *chosen;
    // compareLeftURL sets both path bars itself, so the bar is filled in here only while the other
    // side is still missing.
    if (!m_left.isEmpty() && !m_right.isEmpty())
        compareLeftURL(m_left, m_right);
    else
        (left ? leftPathBar() : rightPathBar())->setPathText(chosen->toLocalFile());
}

void ZPFileCompareViewController::appSettingsDidChange(ZPAppSettings *settings)
{
    const bool ignoreWhitespace = settings->ignoreWhitespace();
    const bool ignoreCase = settings->ignoreCase();
    const bool changed = ignoreWhitespace != m_lastIgnoreWhitespace || ignoreCase != m_lastIgnoreCase;
    // Stored before the early return, so a change made during a PDF or media pair is not taken for
    // a new one later. The next text comparison reads the options afresh anyway.
    m_lastIgnoreWhitespace = ignoreWhitespace;
    m_lastIgnoreCase = ignoreCase;
    // A text comparison under way is run again too: it may have read the
    // settings before they changed. A pair that failed to read stays as it is.
    if (!changed || m_left.isEmpty() || m_right.isEmpty() || m_mode != Mode::Text || !m_failure.isEmpty())
        return;
    // Set right before the call that uses it up, so running the same pair again adds no second
    // history entry.
    m_omitNextHistoryEntry = true;
    compareLeftURL(m_left, m_right);
}
