/*
 * Shows a pair of files in two panes and fills them in two stages. showPair drops the old players,
 * sets up both panes at once, then hands picture decoding and the reading of media rows to the
 * runner as separate jobs. Their results may arrive after another pair was chosen, so they are
 * checked against m_leftURL and m_rightURL, which must be set before a job starts. Players are
 * built directly, without the runner, and belong to this widget.
 */
#include "filecompare/ZPMediaHost.h"

#include "extract/ZPDocumentText.h"
#include "extract/ZPMediaMetadata.h"
#include "filecompare/ZPCompareSide.h"
#include "filecompare/ZPFileInfoPanel.h"
#include "filecompare/ZPMediaCaption.h"
#include "filecompare/ZPMediaPane.h"
#include "filecompare/ZPMediaPicture.h"
#include "ui/ZPBackgroundRunner.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QMovie>

namespace {

// Pictures larger than this are decoded scaled down: no pane is wider.
constexpr int kLongestDecodedSide = 2560;

bool isPlayable(const QUrl &url)
{
    return ZPDocumentText::isAudioURL(url) || ZPDocumentText::isVideoURL(url);
}

// A path that is not a regular file gets rows made from the known facts alone, so its content is
// not read here.
QList<ZPFileAttributeRow> mediaRowsFor(const QUrl &url, const std::optional<ZPFileMeta> &meta)
{
    if (!ZPCompareSide::isRegularFile(url))
        return ZPFileInfoPanel::basicRowsForMeta(meta);
    return ZPMediaMetadata::rowsForURL(url, meta ? &*meta : nullptr);
}

} // namespace

// The result of one decoding job; a side that is no image stays empty and its pane is left as it
// is.
struct ZPMediaHost::Pictures {
    std::optional<ZPMediaPicture> left;
    std::optional<ZPMediaPicture> right;
};

// Carries the URLs it was read for, so applyRows can tell whether it still belongs to the pair
// shown.
struct ZPMediaHost::Rows {
    QUrl leftURL;
    QUrl rightURL;
    QList<ZPFileAttributeRow> left;
    QList<ZPFileAttributeRow> right;
};

ZPMediaHost::ZPMediaHost(ZPBackgroundRunner *runner, QWidget *parent)
    : QWidget(parent)
    , m_runner(runner)
    , m_left(new ZPMediaPane(this))
    , m_right(new ZPMediaPane(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_left, 1);
    layout->addWidget(m_right, 1);
}

ZPMediaHost::~ZPMediaHost()
{
    // Done here because the panes are child widgets, which the base class deletes only after this
    // body has run.
    stopMediaPlayback();
}

void ZPMediaHost::showPair(const QUrl &left, const QUrl &right, const std::optional<ZPFileMeta> &leftMeta,
                           const std::optional<ZPFileMeta> &rightMeta)
{
    stopMediaPlayback();
    m_leftURL = left;
    m_rightURL = right;
    // Until applyRows runs for the new pair, infoRows gives nothing instead of the previous pair's
    // rows.
    m_leftRows.reset();
    m_rightRows.reset();
    configurePane(true, left);
    configurePane(false, right);

    const bool leftImage = ZPDocumentText::isImageURL(left);
    const bool rightImage = ZPDocumentText::isImageURL(right);
    if (leftImage || rightImage) {
        // Both pictures are decoded in one job, left first, so picturesShown is emitted once for
        // the pair. It is not emitted when neither file is an image.
        m_runner->runAlongside(
            [left, right, leftImage, rightImage](const ZPTaskContext &context) {
                Pictures pictures;
                if (leftImage)
                    pictures.left = ZPMediaPicture::decodeURL(left, kLongestDecodedSide);
                // The stop is checked between the two decodes, so a dropped request does not pay
                // for the second picture.
                if (rightImage && !context.isStopped())
                    pictures.right = ZPMediaPicture::decodeURL(right, kLongestDecodedSide);
                return pictures;
            },
            [this, left, right](Pictures pictures) {
                if (left != m_leftURL || right != m_rightURL)
                    return;
                if (pictures.left)
                    showPicture(true, left, *pictures.left);
                if (pictures.right)
                    showPicture(false, right, *pictures.right);
                Q_EMIT picturesShown();
            });
    }
    reloadInfoRows(leftMeta, rightMeta);
}

void ZPMediaHost::reloadInfoRows(const std::optional<ZPFileMeta> &leftMeta, const std::optional<ZPFileMeta> &rightMeta)
{
    // The job works on copies of the URLs, since the members may change while it runs.
    const QUrl left = m_leftURL;
    const QUrl right = m_rightURL;
    m_runner->runAlongside(
        [left, right, leftMeta, rightMeta](const ZPTaskContext &context) {
            Rows rows{left, right, mediaRowsFor(left, leftMeta), {}};
            if (!context.isStopped())
                rows.right = mediaRowsFor(right, rightMeta);
            return rows;
        },
        [this](Rows rows) { applyRows(std::move(rows)); });
}

const std::optional<QList<ZPFileAttributeRow>> &ZPMediaHost::infoRows(bool isLeft) const
{
    return isLeft ? m_leftRows : m_rightRows;
}

void ZPMediaHost::applyRows(Rows rows)
{
    if (rows.leftURL != m_leftURL || rows.rightURL != m_rightURL)
        return;
    for (bool isLeft : {true, false}) {
        const QUrl &url = isLeft ? m_leftURL : m_rightURL;
        const QList<ZPFileAttributeRow> &sideRows = isLeft ? rows.left : rows.right;
        // The duration and size come from the rows, so a playable file gets its caption here.
        // Images get theirs in showPicture and other files in configurePane.
        if (isPlayable(url))
            pane(isLeft)->setCaption(ZPMediaCaption::avCaption(sideRows, ZPDocumentText::isVideoURL(url)));
    }
    // The captions above read these lists by reference, so they are moved out only afterwards. The
    // signal follows, so its receivers find the new rows through infoRows.
    m_leftRows = std::move(rows.left);
    m_rightRows = std::move(rows.right);
    Q_EMIT infoRowsChanged();
}

void ZPMediaHost::configurePane(bool isLeft, const QUrl &url)
{
    ZPMediaPane *side = pane(isLeft);
    side->reset();
    if (url.isEmpty())
        return side->showPlaceholder(QStringLiteral("No file selected"));
    // The pane stays blank for now; showPicture fills it once the decoding job is done.
    if (ZPDocumentText::isImageURL(url))
        return;
    if (isPlayable(url))
        return startPlayer(isLeft, url);
    side->showPlaceholder(QStringLiteral("This file is not a photo, audio, or video"));
    side->setCaption(ZPMediaCaption::extensionCaption(url));
}

void ZPMediaHost::showPicture(bool isLeft, const QUrl &url, const ZPMediaPicture &picture)
{
    ZPMediaPane *side = pane(isLeft);
    const QString kind = ZPDocumentText::mediaKindNameForURL(url);
    if (!picture.isValid()) {
        // The caption still names the kind of file when there is no picture to show.
        side->showPlaceholder(QStringLiteral("Could not preview this image"), picture.failure);
        side->setCaption(kind);
        return;
    }
    QMovie *movie = picture.animated ? new QMovie(url.toLocalFile()) : nullptr;
    side->showImage(picture.image, movie);
    side->setCaption(ZPMediaCaption::imageCaption(picture.pixelSize, kind));
}

// A new player for the file, shown paused at its start; a file that cannot
// be played shows why instead.
void ZPMediaHost::startPlayer(bool isLeft, const QUrl &url)
{
    ZPMediaPane *side = pane(isLeft);
    if (!ZPCompareSide::isRegularFile(url)) {
        side->showPlaceholder(QStringLiteral("Could not play this file"),
                              QStringLiteral("The file could not be opened for reading."));
        return;
    }
    auto *player = new QMediaPlayer(this);
    player->setAudioOutput(new QAudioOutput(player));
    connect(player, &QMediaPlayer::errorOccurred, this, [this, isLeft, player](QMediaPlayer::Error, const QString &reason) {
        // A replaced player lives on until its deferred deletion, and a late error from it must
        // not cover what the pane shows now. The captured player hides the method of the same
        // name, hence this->.
        if (this->player(isLeft) != player)
            return;
        pane(isLeft)->showPlaceholder(QStringLiteral("Could not play this file"),
                                      reason.isEmpty() ? QStringLiteral("The file could not be decoded.") : reason);
    });
    (isLeft ? m_leftPlayer : m_rightPlayer) = player;
    side->showPlayer(player, ZPDocumentText::isVideoURL(url));
    // The source is set last. An error raised during this call then finds the player already
    // registered, and its placeholder is not covered by showPlayer.
    player->setSource(url);
}

void ZPMediaHost::stopMediaPlayback()
{
    for (bool isLeft : {true, false}) {
        QPointer<QMediaPlayer> &player = isLeft ? m_leftPlayer : m_rightPlayer;
        if (player) {
            if (player->playbackState() == QMediaPlayer::PlayingState)
                player->pause();
            // Takes the player out of the pane's view before the player is deleted.
            pane(isLeft)->reset();
            // Tearing a pipeline down takes a while: it happens after the
            // panes show the next pair.
            player->deleteLater();
        }
        // Cleared at once, although the object is deleted later: player() then gives null and the
        // error handler in startPlayer ignores the old player.
        player = nullptr;
    }
    // Also empties panes that had no player but a picture or a placeholder.
    m_left->reset();
    m_right->reset();
}

void ZPMediaHost::pauseMediaPlayback()
{
    for (QMediaPlayer *player : {m_leftPlayer.data(), m_rightPlayer.data()}) {
        if (player && player->playbackState() == QMediaPlayer::PlayingState)
            player->pause();
    }
}

void ZPMediaHost::hideEvent(QHideEvent *event)
{
    // Hiding pauses without dropping the players, so their position is kept; nothing in this class
    // resumes them when the widget is shown again.
    pauseMediaPlayback();
    QWidget::hideEvent(event);
}
