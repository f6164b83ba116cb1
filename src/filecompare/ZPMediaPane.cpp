/*
 * Stacks a placeholder, a picture view and a player view in one card, with a caption below the
 * stack. The page that is current decides what the pane reports: the query methods look at the
 * stack first and then at the content. The caption lies outside the stack, so changing pages
 * leaves it alone and only reset and setCaption change it. The player view joins the stack when
 * first needed, so m_player may be null until then.
 */
#include "filecompare/ZPMediaPane.h"

#include "filecompare/ZPImageView.h"
#include "filecompare/ZPPlayerView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QStackedLayout>
#include <QVBoxLayout>

ZPMediaPane::ZPMediaPane(QWidget *parent)
    : ZPBoxView(ZPTheme::cardBackground(), 12, parent)
    , m_stack(new QStackedLayout)
    , m_image(new ZPImageView(this))
    , m_placeholderView(new QWidget(this))
    , m_placeholder(new ZPLabel(QStringLiteral("No media to preview"), m_placeholderView))
    , m_reason(new ZPLabel(QString(), m_placeholderView))
    , m_caption(new ZPLabel(QString(), this))
{
    m_placeholder->setFont(ZPTheme::regularFontOfSize(13));
    m_placeholder->setTextColor(ZPTheme::tertiaryText());
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_reason->setFont(ZPTheme::regularFontOfSize(11));
    m_reason->setTextColor(ZPTheme::tertiaryText());
    m_reason->setAlignment(Qt::AlignCenter);
    auto *placeholderLayout = new QVBoxLayout(m_placeholderView);
    placeholderLayout->addStretch(1);
    placeholderLayout->addWidget(m_placeholder);
    placeholderLayout->addWidget(m_reason);
    placeholderLayout->addStretch(1);
    m_caption->setFont(ZPTheme::regularFontOfSize(12));
    m_caption->setTextColor(ZPTheme::secondaryText());
    m_caption->setAlignment(Qt::AlignCenter);

    m_stack->addWidget(m_placeholderView);
    m_stack->addWidget(m_image);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(m_stack, 1);
    layout->addWidget(m_caption);
    // Comes last, since it uses the stack, its pages and the labels set up above.
    reset();
}

void ZPMediaPane::reset()
{
    // Both the picture and the player are let go, whichever page is current, so nothing stays
    // behind on a hidden page.
    m_image->clear();
    if (m_player)
        m_player->setPlayer(nullptr, false);
    m_placeholder->setFullText(QString());
    m_reason->setFullText(QString());
    m_reason->hide();
    m_stack->setCurrentWidget(m_placeholderView);
    m_caption->setFullText(QString());
}

void ZPMediaPane::showImage(const QImage &image, QMovie *movie)
{
    m_image->setImage(image);
    // The movie is optional; a null one leaves the still image in place.
    if (movie)
        m_image->setMovie(movie);
    m_stack->setCurrentWidget(m_image);
}

void ZPMediaPane::showPlayer(QMediaPlayer *player, bool isVideo)
{
    ZPPlayerView *view = ensurePlayerView();
    view->setPlayer(player, isVideo);
    m_stack->setCurrentWidget(view);
}

void ZPMediaPane::showPlaceholder(const QString &text, const QString &reason)
{
    // Releases the old content as reset does but keeps the caption, so a player that fails late
    // still has the caption it was given.
    m_image->clear();
    if (m_player)
        m_player->setPlayer(nullptr, false);
    m_placeholder->setFullText(text);
    m_reason->setFullText(reason);
    // An empty reason hides its label, so it takes no room in the centred column.
    m_reason->setVisible(!reason.isEmpty());
    m_stack->setCurrentWidget(m_placeholderView);
}

void ZPMediaPane::setCaption(const QString &caption)
{
    m_caption->setFullText(caption);
}

QString ZPMediaPane::caption() const
{
    return m_caption->fullText();
}

QString ZPMediaPane::placeholder() const
{
    // The label may hold text while another page is in front, so the text counts only when its
    // page is current.
    return m_stack->currentWidget() == m_placeholderView ? m_placeholder->fullText() : QString();
}

QString ZPMediaPane::placeholderReason() const
{
    return m_stack->currentWidget() == m_placeholderView ? m_reason->fullText() : QString();
}

bool ZPMediaPane::isShowingImage() const
{
    return m_stack->currentWidget() == m_image && !m_image->image().isNull();
}

bool ZPMediaPane::isShowingPlayer() const
{
    return m_player && m_stack->currentWidget() == m_player && m_player->player();
}

ZPPlayerView *ZPMediaPane::ensurePlayerView()
{
    if (!m_player) {
        m_player = new ZPPlayerView(this);
        // The stack already has two pages, so adding a third does not switch to it; showPlayer
        // does that.
        m_stack->addWidget(m_player);
    }
    return m_player;
}
