/*
 * Builds the sidebar's header and rows and keeps track of which section is selected. A click on a
 * row runs its handler, which calls selectSection; that updates the marks on the rows and then
 * emits didSelectSection. The rows in m_bottomItems are also in m_items, so selection and lookup
 * cover them like the others. Only their position differs: they hang from the lower edge and are
 * placed again on each resize.
 */
#include "app/ZPSidebarViewController.h"

#include "app/ZPSection.h"
#include "app/ZPSidebarItemView.h"
#include "ui/ZPBoxView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QLabel>

namespace {

constexpr int kTileLeft = 20;
constexpr int kTileTop = 52;
constexpr int kTileSize = 22;
constexpr qreal kTileRadius = 6;
constexpr qreal kTileGlyphPoints = 13;
constexpr int kNameGap = 10;
constexpr int kFirstItemGap = 28;
constexpr int kItemHeight = 36;
constexpr int kItemInset = 10;
constexpr int kItemSpacing = 4;
constexpr int kBottomMargin = 18;
constexpr int kBottomLineGap = 12;
constexpr int kBottomLineInset = 16;

} // namespace

ZPSidebarViewController::ZPSidebarViewController(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(kWidth);
    ZPSectionPage::fillBackground(this, ZPTheme::sidebarBackground());
    buildHeader();
    addItem(QStringLiteral("Start"), QStringLiteral("house"), ZPSection::kStart);
    addItem(QStringLiteral("File Compare"), QStringLiteral("doc.text.magnifyingglass"), ZPSection::kFileCompare);
    addItem(QStringLiteral("Folder Compare"), QStringLiteral("folder"), ZPSection::kFolderCompare);
    addItem(QStringLiteral("Duplicate Finder"), QStringLiteral("square.on.square"), ZPSection::kDuplicateFinder);
    m_bottomLine = ZPThemeFactory::boxWithColor(ZPTheme::separator(), 0, this);
    // The order of the addItem calls matters: it sets the positions of the top rows, and in
    // m_bottomItems the last row added ends up lowest.
    m_bottomItems.append(addItem(QStringLiteral("History"), QStringLiteral("clock"), ZPSection::kHistory));
    m_bottomItems.append(addItem(QStringLiteral("Settings"), QStringLiteral("gearshape"), ZPSection::kSettings));
    // Uses setSelectedSection because the initial mark should not emit a signal; nothing can be
    // connected during construction.
    setSelectedSection(ZPSection::kStart);
}

void ZPSidebarViewController::buildHeader()
{
    ZPBoxView *tile = ZPThemeFactory::boxWithColor(ZPTheme::accent(), kTileRadius, this);
    tile->setGeometry(kTileLeft, kTileTop, kTileSize, kTileSize);
    auto *glyph = new QLabel(tile);
    glyph->setGeometry(0, 0, kTileSize, kTileSize);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setPixmap(ZPThemeFactory::symbolNamed(QStringLiteral("square.on.square"), kTileGlyphPoints,
                                                 ZPTheme::windowBackground()));

    ZPLabel *name = ZPThemeFactory::labelWithString(QStringLiteral("Zephyne"), 15, QFont::DemiBold,
                                                    ZPTheme::primaryText(), this);
    // Lets clicks on the name fall through to the sidebar beneath it.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int nameLeft = kTileLeft + kTileSize + kNameGap;
    const int nameHeight = name->sizeHint().height();
    // The name is centred vertically on the tile. It starts at 20 + 22 + 10 = 52 and gets 220 - 52
    // - 10 = 158 of width.
    name->setGeometry(nameLeft, kTileTop + (kTileSize - nameHeight) / 2, kWidth - nameLeft - kItemInset, nameHeight);
}

ZPSidebarItemView *ZPSidebarViewController::addItem(const QString &title, const QString &symbolName, qint64 section)
{
    auto *view = new ZPSidebarItemView(title, symbolName, this);
    view->clickHandler = [this, section] { selectSection(section); };
    // Counted before the new row is appended, so the first row has index 0.
    const int topItems = int(m_items.size());
    const int nameBottom = kTileTop + kTileSize - 2;
    // The first row starts at 72 + 28 = 100 and the next ones follow in steps of 40, at 140, 180
    // and 220. Bottom rows get such a position too, but layOutBottomItems replaces it.
    view->setGeometry(kItemInset, nameBottom + kFirstItemGap + topItems * (kItemHeight + kItemSpacing),
                      kWidth - 2 * kItemInset, kItemHeight);
    m_items.append({view, section});
    return view;
}

void ZPSidebarViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutBottomItems();
}

void ZPSidebarViewController::layOutBottomItems()
{
    // Works upwards from the last row. At a height of 680, Settings lands at 680 - 18 - 36 = 626
    // and History at 586, which puts the line at 586 - 12 - 1 = 573.
    int top = height() - kBottomMargin - kItemHeight;
    for (qsizetype index = m_bottomItems.size() - 1; index >= 0; --index) {
        m_bottomItems.at(index)->move(kItemInset, top);
        if (index > 0)
            top -= kItemHeight + kItemSpacing;
    }
    m_bottomLine->setGeometry(kBottomLineInset, top - kBottomLineGap - 1, kWidth - 2 * kBottomLineInset, 1);
}

void ZPSidebarViewController::setSelectedSection(qint64 section)
{
    m_selectedSection = section;
    for (const Item &item : std::as_const(m_items))
        item.view->setSelected(item.section == section);
}

void ZPSidebarViewController::selectSection(qint64 section)
{
    setSelectedSection(section);
    // Emitted after the marks are updated, so a receiver already sees the new selectedSection. It
    // is also emitted when the section was selected before.
    Q_EMIT didSelectSection(section);
}

QList<ZPSidebarItemView *> ZPSidebarViewController::itemViews() const
{
    QList<ZPSidebarItemView *> views;
    for (const Item &item : m_items)
        views.append(item.view);
    return views;
}

// Returns null for a section without a row, so callers must check the result.
ZPSidebarItemView *ZPSidebarViewController::itemForSection(qint64 section) const
{
    for (const Item &item : m_items) {
        if (item.section == section)
            return item.view;
    }
    return nullptr;
}
