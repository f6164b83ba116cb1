#pragma once

#include "filecompare/ZPCompareSide.h"
#include "textdiff/ZPDiffResult.h"
#include "extract/ZPFileMeta.h"
#include "ui/ZPSectionController.h"

#include <QColor>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QStackedWidget;
class ZPAppSettings;
class ZPBackgroundRunner;
class ZPButton;
class ZPDiffCompareView;
class ZPFileInfoPanel;
class ZPFooterJumpLabel;
class ZPInspectHost;
class ZPCenteredMessageView;
class ZPLabel;
class ZPMediaHost;
class ZPPdfCompareHost;
class ZPPdfPairingProgress;

// What a save dialog is asked for: a suggested name in a starting folder,
// a message, and the one file type allowed ("txt", "pdf").
struct ZPSaveRequest {
    QString suggestedName;
    QString startFolder;
    QString message;
    QString fileType;
};

// The File Compare section: two files side by side. It picks the mode from
// the kinds of the two files, reads and compares them in the background, and
// applies a result only while it still belongs to the current comparison.
// On a text comparison it offers jumps between differences, search, carrying
// lines from one file into the other, merging both into a new file and the
// PDF report; beside it, the facts of both files.
class ZPFileCompareViewController : public ZPSectionController
{
    Q_OBJECT

public:
    enum class Mode { Empty, Text, Inspect, Media, Pdf };

    explicit ZPFileCompareViewController(QWidget *parent = nullptr);
    ~ZPFileCompareViewController() override;

    // The mode two files start in, from their kinds alone: inspect for an
    // archive, else media, else PDF pages for two PDFs, else text. Whether a
    // file is text at all is found by reading it, in the background: a side
    // that is not text then moves the pair to the inspect mode.
    static Mode modeByKinds(const QUrl &left, const QUrl &right);
    static QColor dotColorForKind(const QString &kind);

    void compareLeftURL(QUrl left, QUrl right);
    void presentEmptyState();
    void startOver();
    void swapSides();
    void chooseBoth();
    void pickLeft() { pickSide(true); }
    void pickRight() { pickSide(false); }

    Mode mode() const { return m_mode; }
    QUrl leftURL() const { return m_left; }
    QUrl rightURL() const { return m_right; }
    const std::optional<ZPFileMeta> &leftMeta() const { return m_leftMeta; }
    const std::optional<ZPFileMeta> &rightMeta() const { return m_rightMeta; }
    const ZPDiffResult *result() const { return m_result.get(); }
    // Why the current pair could not be compared; empty when it could.
    QString failureMessage() const { return m_failure; }
    quint64 compareGeneration() const;
    bool isComparing() const;

    ZPDiffCompareView *diffView() const { return m_diffView; }
    ZPFileInfoPanel *infoPanel() const { return m_infoPanel; }
    ZPInspectHost *inspectHost() const { return m_inspectHost; }
    ZPMediaHost *mediaHost() const { return m_mediaHost; }
    ZPPdfCompareHost *pdfHost() const { return m_pdfHost; }
    QLineEdit *searchField() const { return m_search; }
    ZPFooterJumpLabel *footerLabel(qint64 kind) const;
    ZPButton *moveLeftButton() const { return m_moveLeft; }
    ZPButton *moveRightButton() const { return m_moveRight; }
    ZPButton *mergeButton() const { return m_merge; }
    ZPButton *exportButton() const { return m_export; }
    ZPButton *startOverButton() const { return m_startOver; }
    ZPButton *swapButton() const { return m_swap; }
    QWidget *visibleComparisonView() const;

    // Navigation, search and the text actions.
    void jumpToNextDiffKind(qint64 kind);
    void revealDiffRow(qint64 row);
    // Two PDFs: selects the next page pair of kind, wrapping to the top.
    void jumpToNextPDFKind(qint64 kind);
    void highlightMoveButtonsForKind(qint64 kind);
    void searchTextChanged(const QString &text);
    bool canPerformDocumentTextAction() const;
    static bool canWriteTextInPlaceForURL(const QUrl &url);
    static QUrl textSidecarURLForURL(const QUrl &url);
    void mergeToLeft();
    void mergeToRight();
    void mergeBoth();
    void exportResult();

    std::function<void()> startOverHandler;
    // Reads one side of a text comparison, on a background thread.
    std::function<ZPCompareSide(const QUrl &)> sideReader = &ZPCompareSide::read;
    // The save dialog; an empty location means cancelled.
    std::function<QUrl(const ZPSaveRequest &)> savePanel;
    // Shows files selected in the file manager.
    std::function<void(const QStringList &)> revealHandler;

Q_SIGNALS:
    // A text comparison's result (or its failure) was applied.
    void comparisonFinished();
    // The full facts of both files were applied.
    void metaLoaded();

protected:
    void chooseFromEmptyState() override { chooseBoth(); }

private:
    struct TextOutcome;

    void buildHeader();
    QWidget *buildComparisonArea();
    QWidget *buildFooter();
    void pickSide(bool left);
    std::optional<QUrl> pickFile();
    void showMode(Mode mode);
    void startTextCompare();
    void finishDocumentCompare(TextOutcome outcome, const QUrl &left, const QUrl &right);
    void showFailure(const QString &message);
    void loadPDFCompareLeftURL(const QUrl &left, const QUrl &right);
    void showPDFProgress(const ZPPdfPairingProgress &progress, const QUrl &left, const QUrl &right);
    void finishPDFCompare(const ZPPdfPairingProgress &progress, const QUrl &left, const QUrl &right);
    void showComparingFooter(const QString &text);
    void showFooterCounts(qint64 added, qint64 removed, qint64 modified, const QString &unit);
    void loadFileMetaInBackground(const QUrl &left, const QUrl &right, const QString &kind);
    void updateFooterWithKind(const QString &kind, bool identical);
    void showInspectedPair();
    void showEntryDifferences();
    void setFooterItem(qint64 kind, const QColor &dot, const QString &text);
    void setFooterJumpEnabled(bool enabled, ZPFooterJumpLabel *label);
    void setFooterLabelsVisible(bool visible);
    void updateDocumentActionButtons();
    void refreshMeta();
    void appSettingsDidChange(ZPAppSettings *settings);
    void addHistoryEntry(const QString &title);

    bool confirmActionWithTitle(const QString &title, const QString &message, const QString &actionTitle);
    void informWithTitle(const QString &title, const QString &message);
    bool writeText(const QByteArray &bytes, const QUrl &url);
    std::optional<QUrl> destinationURLForUpdating(const QUrl &url);
    void moveChanges(bool toLeft);
    bool destinationUnchanged(const QUrl &destination, const ZPCompareSide &side);
    QByteArray bytesKeepingOwnLines(const QUrl &target, bool preferRight, const ZPTextFileFormat &format,
                                    const QByteArray &mergedText) const;
    std::optional<QUrl> runSavePanel(const ZPSaveRequest &request);

    ZPBackgroundRunner *m_runner;
    Mode m_mode = Mode::Empty;
    QUrl m_left;
    QUrl m_right;
    std::optional<ZPFileMeta> m_leftMeta;
    std::optional<ZPFileMeta> m_rightMeta;
    std::shared_ptr<const ZPDiffResult> m_result;
    // What was read of each file: its format and stamp, for writing back.
    ZPCompareSide m_leftSide;
    ZPCompareSide m_rightSide;
    QString m_failure;
    bool m_omitNextHistoryEntry = false;
    bool m_lastIgnoreWhitespace = false;
    bool m_lastIgnoreCase = false;

    ZPButton *m_startOver = nullptr;
    QLineEdit *m_search = nullptr;
    ZPButton *m_swap = nullptr;
    QStackedWidget *m_comparison = nullptr;
    ZPDiffCompareView *m_diffView = nullptr;
    ZPCenteredMessageView *m_messageView = nullptr;
    ZPInspectHost *m_inspectHost = nullptr;
    ZPMediaHost *m_mediaHost = nullptr;
    ZPPdfCompareHost *m_pdfHost = nullptr;
    ZPFileInfoPanel *m_infoPanel = nullptr;
    ZPFooterJumpLabel *m_added = nullptr;
    ZPFooterJumpLabel *m_removed = nullptr;
    ZPFooterJumpLabel *m_modified = nullptr;
    ZPButton *m_moveLeft = nullptr;
    ZPButton *m_moveRight = nullptr;
    ZPButton *m_merge = nullptr;
    ZPButton *m_export = nullptr;
};
