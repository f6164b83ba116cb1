/*
 * Builds the settings page in code and keeps its controls in step with the shared ZPAppSettings
 * object. Data runs both ways: loadFromSettings() copies the stored values into the controls, at
 * construction and again when the page is shown, and changed() copies the controls back and saves
 * after a user's click or choice. The controls are created inside buildPage(), so that must finish
 * before either of the two runs. The pop-up menu's index doubles as the stored keep strategy, and
 * the hint under it is worded from the same number.
 */
#include "ui/ZPSettingsViewController.h"

#include "store/ZPAppSettings.h"
#include "ui/ZPAppInfo.h"
#include "ui/ZPBoxView.h"
#include "ui/ZPCheckBox.h"
#include "ui/ZPLabel.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kColumnMaxWidth = 720;
constexpr int kPageTop = 28;
constexpr int kPageSideMargin = 36;
constexpr int kPageBottom = 36;
constexpr int kTitleGap = 6;
constexpr int kSubtitleGap = 28;
constexpr int kGroupSpacing = 20;
constexpr int kGroupTitleGap = 8;
constexpr qreal kCardRadius = 12;
constexpr int kRowMinimumHeight = 54;
constexpr int kRowSideInset = 16;
constexpr int kRowVerticalInset = 10;
constexpr int kRowControlGap = 16;
constexpr int kRowTextGap = 2;
constexpr int kRowTitleLines = 2;
constexpr int kRowDetailLines = 4;
constexpr int kKeepHintLines = 3;
constexpr int kPopUpWidth = 168;
constexpr int kAboutBadgeSize = 48;
constexpr qreal kAboutBadgeRadius = 12;
constexpr qreal kAboutSymbolPoints = 22;
constexpr int kAboutWrapWidth = 560;
constexpr int kAboutInset = 16;

QWidget *separatorLine(QWidget *parent)
{
    QWidget *line = ZPThemeFactory::boxWithColor(ZPTheme::separator(), 0, parent);
    line->setFixedHeight(1);
    return line;
}

} // namespace

ZPSettingsViewController::ZPSettingsViewController(QWidget *parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea(this))
{
    ZPSectionPage::fillBackground(this, ZPTheme::contentBackground());
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so with the horizontal bar switched off its rows are
    // laid out in the width there is.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area takes ownership of the page, which is why buildPage() can create it without
    // a parent.
    m_scrollArea->setWidget(buildPage());
    // The page begins 28 points down; the scrolling area begins there too, so
    // that scrolled rows never pass under the window's title.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kPageTop, 0, 0);
    layout->addWidget(m_scrollArea);
    loadFromSettings();
}

// Strategy numbers follow the order of the pop-up menu's items: 0 newest, 1 oldest, 2 largest.
// Zero and numbers outside that range share the default text, so an unknown stored value reads as
// "newest" here although the menu then shows no selection.
QString ZPSettingsViewController::keepStrategyHintForIndex(qint64 strategy)
{
    switch (strategy) {
    case 1:
        return QStringLiteral("Keeps the earliest modified copy in each group. Newer copies are marked for removal.");
    case 2:
        return QStringLiteral("Keeps the largest copy in each group. Smaller copies are marked for removal.");
    default:
        return QStringLiteral(
            "Keeps the most recently modified copy in each group. Older copies are marked for removal.");
    }
}

QWidget *ZPSettingsViewController::buildPage()
{
    auto *page = new QWidget;
    ZPSectionPage::fillBackground(page, ZPTheme::contentBackground());
    auto *column = new QWidget(page);
    column->setMaximumWidth(kColumnMaxWidth);
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(kPageSideMargin, 0, kPageSideMargin, kPageBottom);
    // The column alone has a stretch factor, so it grows first; once it reaches its maximum, the
    // two stretches split the rest and centre it. In a page 1000 wide, 928 remain inside the
    // margins, the column takes 720 and each side gets 104.
    pageLayout->addStretch(0);
    pageLayout->addWidget(column, 1);
    pageLayout->addStretch(0);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ZPThemeFactory::labelWithString(QStringLiteral("Settings"), 24, QFont::DemiBold,
                                                      ZPTheme::primaryText(), column));
    layout->addSpacing(kTitleGap);
    ZPLabel *subtitle = ZPThemeFactory::labelWithString(
        QStringLiteral("Choose how Zephyne compares text, scans folders, and decides which duplicate to keep."), 13,
        QFont::Normal, ZPTheme::secondaryText(), column);
    subtitle->setWrapping(2);
    layout->addWidget(subtitle);
    layout->addSpacing(kSubtitleGap);

    ignoreWhitespace = makeCheckBox();
    ignoreCase = makeCheckBox();
    includeHidden = makeCheckBox();
    confirmDeletes = makeCheckBox();
    followSymlinks = makeCheckBox();
    keepStrategy = new QComboBox;
    // The position of an item is the number that gets stored. Reordering these, or inserting one
    // before the end, changes what already saved settings mean and must be matched in
    // keepStrategyHintForIndex().
    keepStrategy->addItems({QStringLiteral("Keep newest"), QStringLiteral("Keep oldest"), QStringLiteral("Keep largest")});
    keepStrategy->setFixedWidth(kPopUpWidth);
    keepStrategy->setFont(ZPTheme::regularFontOfSize(13));
    // activated is emitted for a user's choice and not for setCurrentIndex(), so loading the
    // settings doesn't write them back.
    connect(keepStrategy, &QComboBox::activated, this, [this] { changed(); });

    // The groups and rows start without a parent; adding them to a layout that belongs to a widget
    // hands them over. The "Files to keep" row also fills in keepHint through its last argument,
    // and its text for strategy 0 stands until loadFromSettings() replaces it.
    const QList<QWidget *> groups = {
        makeGroup(QStringLiteral("File Compare"),
                  {makeRow(QStringLiteral("Ignore whitespace"),
                           QStringLiteral("Treat spaces, tabs, and extra blank characters as the same when "
                                          "comparing text files."),
                           ignoreWhitespace, kRowDetailLines),
                   makeRow(QStringLiteral("Ignore case"),
                           QStringLiteral("Treat uppercase and lowercase letters as the same during a text "
                                          "comparison."),
                           ignoreCase, kRowDetailLines)}),
        makeGroup(QStringLiteral("Folder Compare & Duplicate Finder"),
                  {makeRow(QStringLiteral("Include hidden files"),
                           QStringLiteral("Include files and folders that start with a period, such as .DS_Store "
                                          "or .git, in folder compares and duplicate scans."),
                           includeHidden, kRowDetailLines),
                   makeRow(QStringLiteral("Follow symbolic links"),
                           QStringLiteral("Follow aliases and symbolic links into other folders. This can make "
                                          "scans slower or visit the same files more than once."),
                           followSymlinks, kRowDetailLines)}),
        makeGroup(QStringLiteral("Safety"),
                  {makeRow(QStringLiteral("Confirm before removing files"),
                           QStringLiteral("Ask for confirmation before moving selected duplicates or other files "
                                          "to the Trash."),
                           confirmDeletes, kRowDetailLines)}),
        makeGroup(QStringLiteral("Duplicate Finder"),
                  {makeRow(QStringLiteral("Files to keep"), keepStrategyHintForIndex(0), keepStrategy,
                           kKeepHintLines, &keepHint)}),
        makeGroup(QStringLiteral("About"), {makeAboutCard()}),
    };
    for (qsizetype index = 0; index < groups.size(); ++index) {
        if (index > 0)
            layout->addSpacing(kGroupSpacing);
        layout->addWidget(groups.at(index));
    }
    // Takes up spare height, so that the groups stay together at the top of a tall window.
    layout->addStretch(1);
    return page;
}

QCheckBox *ZPSettingsViewController::makeCheckBox()
{
    auto *box = new ZPCheckBox;
    // Makes Qt repaint the box when the pointer enters or leaves it.
    box->setAttribute(Qt::WA_Hover);
    // clicked, unlike toggled, isn't emitted by setChecked(). With toggled, loading the first
    // differing value would run changed() and write back boxes that aren't loaded yet.
    connect(box, &QCheckBox::clicked, this, [this] { changed(); });
    return box;
}

// Puts a title above a rounded card and stacks the rows in it. The card's layout has no margins or
// spacing of its own, so the rows bring their insets and the separators run the full width.
QWidget *ZPSettingsViewController::makeGroup(const QString &title, const QList<QWidget *> &rows)
{
    auto *group = new QWidget;
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGroupTitleGap);
    layout->addWidget(ZPThemeFactory::labelWithString(title, 13, QFont::DemiBold, ZPTheme::secondaryText(), group));
    ZPBoxView *card = ZPThemeFactory::boxWithColor(ZPTheme::cardBackground(), kCardRadius, group);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    for (qsizetype index = 0; index < rows.size(); ++index) {
        // Lines go between rows and not around them: two rows get one line, a single row gets
        // none.
        if (index > 0)
            cardLayout->addWidget(separatorLine(card));
        cardLayout->addWidget(rows.at(index));
    }
    layout->addWidget(card);
    return group;
}

// Lays out the two texts on the left and the control on the right, and takes over the control by
// making the row its parent. If detailLabel is given, it receives the detail label, so that the
// caller can change the text later; the row still owns that label.
QWidget *ZPSettingsViewController::makeRow(const QString &title, const QString &detail, QWidget *control,
                                           int detailLines, ZPLabel **detailLabel)
{
    auto *row = new QWidget;
    row->setMinimumHeight(kRowMinimumHeight);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(kRowTextGap);
    ZPLabel *titleLabel = ZPThemeFactory::labelWithString(title, 14, QFont::Medium, ZPTheme::primaryText(), row);
    titleLabel->setWrapping(kRowTitleLines);
    ZPLabel *detailText = ZPThemeFactory::labelWithString(detail, 12, QFont::Normal, ZPTheme::secondaryText(), row);
    detailText->setWrapping(detailLines);
    texts->addWidget(titleLabel);
    texts->addWidget(detailText);
    if (detailLabel)
        *detailLabel = detailText;

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(kRowSideInset, kRowVerticalInset, kRowSideInset, kRowVerticalInset);
    layout->setSpacing(kRowControlGap);
    // The texts get the spare width and the control keeps its own, which lines the controls up
    // along the right edge.
    layout->addLayout(texts, 1);
    control->setParent(row);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

QWidget *ZPSettingsViewController::makeAboutCard()
{
    auto *card = new QWidget;
    ZPBoxView *badge = ZPThemeFactory::boxWithColor(ZPTheme::goldFill(), kAboutBadgeRadius, card);
    badge->setFixedSize(kAboutBadgeSize, kAboutBadgeSize);
    auto *symbol = new QLabel(badge);
    // The symbol isn't in a layout; it covers the badge by fixed geometry, which works because the
    // badge's size is fixed to the same constant.
    symbol->setGeometry(0, 0, kAboutBadgeSize, kAboutBadgeSize);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(ZPThemeFactory::symbolNamed(QStringLiteral("square.split.2x1"), kAboutSymbolPoints,
                                                  ZPTheme::windowBackground()));

    auto *nameAndVersion = new QVBoxLayout;
    nameAndVersion->setSpacing(2);
    // This stretch and the one after the version line centre the two labels vertically beside the
    // badge.
    nameAndVersion->addStretch(1);
    nameAndVersion->addWidget(ZPThemeFactory::labelWithString(QStringLiteral("Zephyne"), 16, QFont::DemiBold,
                                                              ZPTheme::primaryText(), card));
    nameAndVersion->addWidget(ZPThemeFactory::labelWithString(
        ZPAppInfo::versionLine(ZPAppInfo::shortVersion(), ZPAppInfo::buildNumber(), QStringLiteral("1.0")), 12,
        QFont::Normal, ZPTheme::secondaryText(), card));
    nameAndVersion->addStretch(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(badge);
    top->addLayout(nameAndVersion, 1);

    ZPLabel *description = ZPThemeFactory::labelWithString(ZPAppInfo::description(), 12, QFont::Normal,
                                                           ZPTheme::secondaryText(), card);
    description->setWrapping(4, kAboutWrapWidth);
    ZPLabel *notice = ZPThemeFactory::labelWithString(ZPAppInfo::copyright(), 11, QFont::Normal,
                                                      ZPTheme::tertiaryText(), card);
    notice->setWrapping(2, kAboutWrapWidth);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(kAboutInset, kAboutInset, kAboutInset, kAboutInset);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(description);
    layout->addWidget(notice);
    return card;
}

// Reloads on showing, so that values changed elsewhere while the page was hidden appear. No edit
// is lost by this, since changed() stores each one as it is made.
void ZPSettingsViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadFromSettings();
}

// Fills the controls from the shared settings without triggering changed(). It uses the controls
// and keepHint without checking them, so buildPage() must have run.
void ZPSettingsViewController::loadFromSettings()
{
    const ZPAppSettings *settings = ZPAppSettings::shared();
    ignoreWhitespace->setChecked(settings->ignoreWhitespace());
    ignoreCase->setChecked(settings->ignoreCase());
    includeHidden->setChecked(settings->includeHiddenFiles());
    confirmDeletes->setChecked(settings->confirmDeletes());
    followSymlinks->setChecked(settings->followSymlinks());
    // Keeps the menu's other signals, such as currentIndexChanged, quiet until this method
    // returns.
    const QSignalBlocker blocker(keepStrategy);
    const qint64 strategy = settings->duplicateKeepStrategy();
    // A stored number without a matching item clears the selection. With three items, 2 selects
    // the last one, while 3 or -1 gives index -1.
    keepStrategy->setCurrentIndex(strategy >= 0 && strategy < keepStrategy->count() ? int(strategy) : -1);
    keepHint->setFullText(keepStrategyHintForIndex(strategy));
}

// Writes the state of the controls to the shared settings, then updates the hint and saves. Code
// that sets a box with setChecked() has to call this itself, as clicked isn't emitted then.
void ZPSettingsViewController::changed()
{
    ZPAppSettings *settings = ZPAppSettings::shared();
    settings->setIgnoreWhitespace(ignoreWhitespace->isChecked());
    settings->setIgnoreCase(ignoreCase->isChecked());
    settings->setIncludeHiddenFiles(includeHidden->isChecked());
    settings->setConfirmDeletes(confirmDeletes->isChecked());
    settings->setFollowSymlinks(followSymlinks->isChecked());
    // With no selection the stored strategy is left alone. If it holds 7, clicking a check box
    // saves the five boxes and the 7 survives until the user picks an item.
    if (keepStrategy->currentIndex() >= 0)
        settings->setDuplicateKeepStrategy(keepStrategy->currentIndex());
    // Reads the strategy back from the settings instead of the menu, so the hint also has a number
    // to go by when nothing is selected.
    keepHint->setFullText(keepStrategyHintForIndex(settings->duplicateKeepStrategy()));
    settings->save();
}
