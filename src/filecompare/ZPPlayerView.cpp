/*
 * Wires a media player it is handed to a video surface and a row of controls. setPlayer is the
 * hub: it releases the previous player, decides which widgets show and connects the signals that
 * drive showPosition and showPlaybackState. The controls act on the player, and its signals then
 * update the controls, so button and slider follow what the player reports. Without a player the
 * view stays usable but inert.
 */
#include "filecompare/ZPPlayerView.h"

#include "filecompare/ZPMediaCaption.h"
#include "ui/ZPButton.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QSlider>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

const QString kPlay = QStringLiteral("\u25b6");
const QString kPause = QStringLiteral("\u275a\u275a");

} // namespace

ZPPlayerView::ZPPlayerView(QWidget *parent)
    : QWidget(parent)
    , m_video(new QVideoWidget(this))
    , m_audioNote(new ZPLabel(QStringLiteral("\u266b"), this))
    , m_play(ZPButton::buttonWithTitle(kPlay, ZPButton::kStandardStyle, [this] { togglePlayback(); }, this))
    , m_position(new QSlider(Qt::Horizontal, this))
    , m_time(new ZPLabel(QString(), this))
    , m_fullScreen(ZPButton::buttonWithTitle(QStringLiteral("Full Screen"), ZPButton::kStandardStyle,
                                             [this] { m_video->setFullScreen(true); }, this))
{
    m_video->setAspectRatioMode(Qt::KeepAspectRatio);
    // Key presses and double clicks on the video go to that widget, so eventFilter has to watch
    // it.
    m_video->installEventFilter(this);
    m_audioNote->setFont(ZPTheme::regularFontOfSize(48));
    m_audioNote->setTextColor(ZPTheme::tertiaryText());
    m_audioNote->setAlignment(Qt::AlignCenter);
    m_play->setToolTip(QStringLiteral("Play or pause"));
    m_play->setFixedWidth(44);
    m_fullScreen->setToolTip(QStringLiteral("Show the video on the whole screen (Esc returns)"));
    m_time->setFont(ZPTheme::regularFontOfSize(11));
    m_time->setTextColor(ZPTheme::secondaryText());
    m_position->setRange(0, 0);
    // sliderMoved comes from the user's dragging and not from setValue, so the updates made by
    // showPosition do not seek the player again.
    connect(m_position, &QSlider::sliderMoved, this, [this](int position) {
        if (m_player)
            m_player->setPosition(position);
    });

    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(m_play);
    controls->addWidget(m_position, 1);
    controls->addWidget(m_time);
    controls->addWidget(m_fullScreen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_video, 1);
    layout->addWidget(m_audioNote, 1);
    layout->addLayout(controls);
    // Puts the widgets into the state without a player; it touches all of them, so it comes after
    // they are built.
    setPlayer(nullptr, false);
}

void ZPPlayerView::setPlayer(QMediaPlayer *player, bool isVideo)
{
    // The old connections go first, or signals of the previous player would keep moving the slider
    // and the time of the new one.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // The previous player must stop drawing into m_video before another takes it over; passing the
    // same player again keeps its output.
    if (m_player && m_player != player)
        m_player->setVideoOutput(nullptr);
    // Full screen ends before the video may be hidden below.
    if (m_video->isFullScreen())
        m_video->setFullScreen(false);
    m_player = player;
    m_video->setVisible(player && isVideo);
    m_audioNote->setVisible(!(player && isVideo));
    m_fullScreen->setVisible(player && isVideo);
    // An empty range also pulls the slider back to 0; durationChanged widens it once the length is
    // known.
    m_position->setRange(0, 0);
    if (!player) {
        m_time->setFullText(QString());
        showPlaybackState();
        return;
    }
    if (isVideo)
        player->setVideoOutput(m_video);
    m_connections.append(connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        // The slider counts milliseconds in an int, so a longer duration is capped at INT_MAX,
        // about 24.8 days.
        m_position->setRange(0, int(std::min<qint64>(duration, INT_MAX)));
        showPosition(m_player ? m_player->position() : 0);
    }));
    m_connections.append(connect(player, &QMediaPlayer::positionChanged, this, &ZPPlayerView::showPosition));
    m_connections.append(connect(player, &QMediaPlayer::playbackStateChanged, this, &ZPPlayerView::showPlaybackState));
    showPosition(0);
    showPlaybackState();
}

bool ZPPlayerView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_video && m_video->isFullScreen()) {
        const bool escape = event->type() == QEvent::KeyPress
                            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        if (escape || event->type() == QEvent::MouseButtonDblClick) {
            // Returning true consumes the event, so it does not reach the video widget as well.
            m_video->setFullScreen(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString ZPPlayerView::timeText() const
{
    return m_time->fullText();
}

void ZPPlayerView::togglePlayback()
{
    if (!m_player)
        return;
    // A stopped player and a paused one both take the play branch.
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void ZPPlayerView::showPosition(qint64 position)
{
    // While the user holds the handle, playback must not pull it away; the time text still follows
    // the player.
    if (!m_position->isSliderDown())
        m_position->setValue(int(std::min<qint64>(position, INT_MAX)));
    // A duration of 0 means it is not known, and a dash stands in its place: position 61500 is
    // formatted as 61.5 seconds, followed by " / " and the dash.
    const qint64 duration = m_player ? m_player->duration() : 0;
    m_time->setFullText(ZPMediaCaption::formatDuration(position / 1000.0) + QStringLiteral(" / ")
                        + (duration > 0 ? ZPMediaCaption::formatDuration(duration / 1000.0) : QStringLiteral("\u2014")));
}

void ZPPlayerView::showPlaybackState()
{
    const bool playing = m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    m_play->setText(playing ? kPause : kPlay);
    m_play->setEnabled(m_player != nullptr);
}
