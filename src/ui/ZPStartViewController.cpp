/*
 * Builds the start page and turns what the user drops or picks into one of three signals carrying
 * the locations. They arrive by three routes: a card's drop zone, a card's button, which opens a
 * chooser, or a drop on the page around the cards. Each route passes the locations to remember()
 * before it emits, so receivers can count on that order. The cards share one builder, and a
 * CardContent supplies the texts, colours and member functions that set them apart.
 */
#include "ui/ZPStartViewController.h"

#include "store/ZPBookmarkStore.h"
#include "ui/ZPBoxView.h"
#include "ui/ZPButton.h"
#include "ui/ZPDropZoneView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPOpenPanel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kHeadingTop = 72;
constexpr int kSubtitleGap = 10;
constexpr int kCardsGap = 48;
constexpr int kCardsSideMargin = 36;
constexpr int kCardSpacing = 20;
constexpr int kCardHeight = 320;
constexpr qreal kCardRadius = 16;
constexpr int kBadgeSize = 44;
constexpr qreal kBadgeRadius = 12;
constexpr qreal kBadgeSymbolPoints = 18;
constexpr int kCardTitleGap = 16;
constexpr int kCardBodyGap = 6;
constexpr int kBodyMaxLines = 3;
// Cards line up: every card's content starts this far down, and the body
// keeps room for two lines even when its text needs one.
constexpr int kCardContentTop = 40;
constexpr int kBodyReservedLines = 2;
constexpr int kDropZoneHeight = 54;
constexpr int kDropZoneSideInset = 20;
constexpr int kDropZoneGap = 22;
constexpr int kButtonGap = 12;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 32;
constexpr qint64 kStartDropZoneTag = 101;

// A slightly transparent off-white, so that a little of the badge's own colour shows through the
// symbol.
QColor badgeSymbolColor()
{
    QColor color = QColor::fromRgbF(0.96f, 0.96f, 0.94f);
    color.setAlphaF(0.92f);
    return color;
}

} // namespace

ZPStartViewController::ZPStartViewController(QWidget *parent)
    : QWidget(parent)
{
    // Without this Qt delivers no drag events to the page itself, and dragEnterEvent() and
    // dropEvent() would not run.
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ZPTheme::contentBackground());
    setPalette(colors);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kCardsSideMargin, kHeadingTop, kCardsSideMargin, 0);
    layout->setSpacing(0);

    ZPLabel *heading = ZPThemeFactory::labelWithString(QStringLiteral("Start a new comparison"), 28,
                                                       QFont::DemiBold, ZPTheme::primaryText(), this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    layout->addSpacing(kSubtitleGap);
    ZPLabel *subtitle = ZPThemeFactory::labelWithString(
        QStringLiteral("Drop files or folders anywhere in this window, or choose an option below."), 13,
        QFont::Normal, ZPTheme::secondaryText(), this);
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);
    layout->addSpacing(kCardsGap);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(kCardSpacing);
    // The last two entries of each content are member pointers: the method the button runs and the
    // signal the drop zone emits. They must belong to the same kind of comparison, because
    // makeCard() doesn't check them against each other.
    cards->addWidget(makeCard({QStringLiteral("doc.on.doc"), ZPTheme::iconFiles(), QStringLiteral("Compare Files"),
                               QStringLiteral("Diff two files line by line and see what changed."),
                               QStringLiteral("Drop two files here"), QStringLiteral("Choose Files…"), true,
                               &ZPStartViewController::chooseFiles, &ZPStartViewController::didChooseFiles},
                              &m_filesDropZone),
                     1);
    cards->addWidget(makeCard({QStringLiteral("folder"), ZPTheme::iconFolders(), QStringLiteral("Compare Folders"),
                               QStringLiteral("Compare two folder trees and merge the differences."),
                               QStringLiteral("Drop two folders here"), QStringLiteral("Choose Folders…"), false,
                               &ZPStartViewController::chooseFolders, &ZPStartViewController::didChooseFolders},
                              &m_foldersDropZone),
                     1);
    cards->addWidget(makeCard({QStringLiteral("square.on.square"), ZPTheme::iconDuplicates(),
                               QStringLiteral("Find Duplicates"),
                               QStringLiteral("Scan one or more folders for duplicate files."),
                               QStringLiteral("Drop one or more folders"), QStringLiteral("Choose Folders…"), false,
                               &ZPStartViewController::chooseDuplicates,
                               &ZPStartViewController::didChooseDuplicateFolders},
                              &m_duplicatesDropZone),
                     1);
    layout->addLayout(cards);
    layout->addStretch(1);
}

QWidget *ZPStartViewController::makeBadge(const CardContent &content, QWidget *parent)
{
    ZPBoxView *badge = ZPThemeFactory::boxWithColor(content.iconColor, kBadgeRadius, parent);
    badge->setFixedSize(kBadgeSize, kBadgeSize);
    auto *symbol = new QLabel(badge);
    symbol->setGeometry(0, 0, kBadgeSize, kBadgeSize);
    symbol->setAlignment(Qt::AlignCenter);
    // Falls back to the plain document symbol when the named one isn't available.
    const QString name = ZPThemeFactory::hasSymbolNamed(content.symbolName) ? content.symbolName : QStringLiteral("doc");
    symbol->setPixmap(ZPThemeFactory::symbolNamed(name, kBadgeSymbolPoints, badgeSymbolColor()));
    return badge;
}

// Builds one card from its content and stores the new drop zone in *dropZone, which must not be
// null. The card owns the zone; the caller's pointer is for access.
QWidget *ZPStartViewController::makeCard(const CardContent &content, ZPDropZoneView **dropZone)
{
    ZPBoxView *card = ZPThemeFactory::boxWithColor(ZPTheme::cardBackground(), kCardRadius, this);
    // The fixed parts, from the top margin to the button, add up to 226, which leaves 94 of the
    // 320 for the title and body. Raising a gap or size eats into that.
    card->setFixedHeight(kCardHeight);
    card->setMinimumWidth(0);
    // Ignoring the width hints lets the equal stretch factors alone decide, so a longer text
    // doesn't widen its card. In a page 1000 wide, 888 remain after margins and gaps, or 296 per
    // card.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(kDropZoneSideInset, kCardContentTop, kDropZoneSideInset, 0);
    layout->setSpacing(0);
    layout->addWidget(makeBadge(content, card), 0, Qt::AlignHCenter);
    layout->addSpacing(kCardTitleGap);

    ZPLabel *title = ZPThemeFactory::labelWithString(content.title, 17, QFont::DemiBold, ZPTheme::primaryText(), card);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(kCardBodyGap);
    ZPLabel *body = ZPThemeFactory::labelWithString(content.body, 12, QFont::Normal, ZPTheme::secondaryText(), card);
    body->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    body->setWrapping(kBodyMaxLines);
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Measured with the label's own font, so the reserved height follows the font size: a line
    // spacing of 15 reserves 30.
    body->setMinimumHeight(kBodyReservedLines * body->fontMetrics().lineSpacing());
    layout->addWidget(body);
    layout->addSpacing(kDropZoneGap);

    auto *zone = new ZPDropZoneView(card);
    zone->setPlaceholder(content.dropText);
    // One flag sets both limits, so a zone is for files or for folders and not for both.
    zone->filesOnly = content.filesOnly;
    zone->foldersOnly = !content.filesOnly;
    zone->allowsMultiple = true;
    // The three cards share this tag, so it can't be used to tell their zones apart.
    zone->identifierTag = kStartDropZoneTag;
    zone->setFixedHeight(kDropZoneHeight);
    // Copied out because content refers to a temporary that is gone once the card is built, while
    // the handler runs much later.
    const auto chosen = content.chosen;
    zone->droppedURLsHandler = [this, chosen](const QList<QUrl> &locations) {
        // Drops on a zone don't pass through pickURLsCanChooseFiles(), so they are registered
        // here. The call after it emits the card's signal, since a Qt signal is an ordinary member
        // function.
        remember(locations);
        (this->*chosen)(locations);
    };
    layout->addWidget(zone);
    *dropZone = zone;
    layout->addSpacing(kButtonGap);

    const auto choose = content.choose;
    ZPButton *button = ZPButton::buttonWithTitle(content.buttonTitle, ZPButton::kStandardStyle,
                                                 [this, choose] { (this->*choose)(); }, card);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return card;
}

void ZPStartViewController::chooseFiles()
{
    // An empty result means nothing was picked, and then no signal is sent.
    const QList<QUrl> locations = pickURLsCanChooseFiles(true, false, true);
    if (!locations.isEmpty())
        Q_EMIT didChooseFiles(locations);
}

void ZPStartViewController::chooseFolders()
{
    const QList<QUrl> locations = pickURLsCanChooseFiles(false, true, true);
    if (!locations.isEmpty())
        Q_EMIT didChooseFolders(locations);
}

void ZPStartViewController::chooseDuplicates()
{
    // Asks for the same things as chooseFolders(); the signal alone makes the folders a duplicate
    // scan instead of a comparison.
    const QList<QUrl> locations = pickURLsCanChooseFiles(false, true, true);
    if (!locations.isEmpty())
        Q_EMIT didChooseDuplicateFolders(locations);
}

// Opens the chooser for the page's window and registers the result before returning it, so callers
// must not register it again. An empty result registers nothing.
QList<QUrl> ZPStartViewController::pickURLsCanChooseFiles(bool canChooseFiles, bool canChooseFolders, bool multiple)
{
    const QList<QUrl> locations = ZPOpenPanel::chooseURLs(window(), canChooseFiles, canChooseFolders, multiple);
    remember(locations);
    return locations;
}

void ZPStartViewController::remember(const QList<QUrl> &locations)
{
    for (const QUrl &location : locations)
        ZPBookmarkStore::shared()->rememberURL(location);
}

// Checks all locations before acting, so a refused drop registers nothing and emits nothing. The
// number of locations isn't limited here: three files are passed on as three. Folders go to the
// comparison; a duplicate scan is reached through its own card.
bool ZPStartViewController::performPageDrop(const QList<QUrl> &locations)
{
    if (locations.isEmpty())
        return false;
    qsizetype folders = 0;
    for (const QUrl &location : locations) {
        // QFileInfo follows symbolic links, so a link to a folder counts as a folder, and a link
        // whose target is gone refuses the whole drop.
        const QFileInfo info(location.toLocalFile());
        if (!info.exists())
            return false;
        folders += info.isDir() ? 1 : 0;
    }
    // Of three locations with two folders, the count is 2, neither 0 nor 3, so the mix is refused.
    if (folders != 0 && folders != locations.size())
        return false;
    remember(locations);
    if (folders == 0)
        Q_EMIT didChooseFiles(locations);
    else
        Q_EMIT didChooseFolders(locations);
    return true;
}

void ZPStartViewController::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // A first look at the first location alone; the full check of existence and kind waits for the
    // drop.
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZPStartViewController::dropEvent(QDropEvent *event)
{
    QList<QUrl> locations;
    // Locations that aren't local files are left out rather than refusing the drop: two files and
    // a web link compare the two files. If nothing remains, performPageDrop() returns false and
    // the event is ignored.
    for (const QUrl &location : event->mimeData()->urls()) {
        if (location.isLocalFile())
            locations.append(location);
    }
    if (performPageDrop(locations))
        event->acceptProposedAction();
    else
        event->ignore();
}
