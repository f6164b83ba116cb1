#include "app/ZPAboutWindow.h"

#include "ui/ZPAppInfo.h"
#include "ui/ZPBoxView.h"
#include "ui/ZPButton.h"
#include "ui/ZPLabel.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 280;
constexpr int kTileTop = 28;
constexpr int kTileSize = 56;
constexpr qreal kTileRadius = 14;
constexpr qreal kTileSymbolPoints = 26;
constexpr int kSideMargin = 28;
constexpr int kNameGap = 16;
constexpr int kVersionGap = 4;
constexpr int kDescriptionGap = 12;
constexpr int kCopyrightGap = 10;
constexpr int kButtonGap = 18;
constexpr int kBottomMargin = 22;
// Narrower than the 364 pixels left between the side margins (420 - 2 * 28), so wrapped text fits
// inside them.
constexpr int kWrapWidth = 340;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;

ZPLabel *centredLabel(const QString &text, qreal size, QFont::Weight weight, const QColor &color, int maxLines,
                      QWidget *parent)
{
    ZPLabel *label = ZPThemeFactory::labelWithString(text, size, weight, color, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (maxLines > 0)
        label->setWrapping(maxLines, kWrapWidth);
    return label;
}

} // namespace

ZPAboutWindow::ZPAboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_okButton(ZPButton::buttonWithTitle(QStringLiteral("OK"), ZPButton::kPrimaryStyle, [this] { close(); }, this))
{
    setWindowTitle(QStringLiteral("About Zephyne"));
    ZPSectionPage::fillBackground(this, ZPTheme::elevatedBackground());
    setFixedSize(kWidth, kHeight);

    ZPBoxView *tile = ZPThemeFactory::boxWithColor(ZPTheme::goldFill(), kTileRadius, this);
    tile->setFixedSize(kTileSize, kTileSize);
    auto *symbol = new QLabel(tile);
    // The symbol is placed by hand instead of by a layout, which works because the tile has the
    // same fixed size.
    symbol->setGeometry(0, 0, kTileSize, kTileSize);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(ZPThemeFactory::symbolNamed(QStringLiteral("square.split.2x1"), kTileSymbolPoints,
                                                  ZPTheme::windowBackground()));

    m_okButton->setFixedSize(kButtonWidth, kButtonHeight);
    // Return presses OK.
    m_okButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSideMargin, kTileTop, kSideMargin, kBottomMargin);
    // No automatic spacing, otherwise it would be added to each gap below.
    layout->setSpacing(0);
    layout->addWidget(tile, 0, Qt::AlignHCenter);
    layout->addSpacing(kNameGap);
    layout->addWidget(centredLabel(QStringLiteral("Zephyne"), 20, QFont::DemiBold, ZPTheme::primaryText(), 0, this));
    layout->addSpacing(kVersionGap);
    layout->addWidget(centredLabel(ZPAppInfo::versionLine(ZPAppInfo::shortVersion(), ZPAppInfo::buildNumber(),
                                                          QStringLiteral("1.0.0")),
                                   13, QFont::Normal, ZPTheme::secondaryText(), 0, this));
    layout->addSpacing(kDescriptionGap);
    layout->addWidget(centredLabel(ZPAppInfo::description(), 12, QFont::Normal, ZPTheme::secondaryText(), 4, this),
                      0, Qt::AlignHCenter);
    layout->addSpacing(kCopyrightGap);
    layout->addWidget(centredLabel(ZPAppInfo::copyright(), 11, QFont::Normal, ZPTheme::tertiaryText(), 2, this), 0,
                      Qt::AlignHCenter);
    // Takes up the spare height and pushes the button to the bottom margin; the spacer after it
    // keeps at least 18 pixels above the button when the texts are long.
    layout->addStretch(1);
    layout->addSpacing(kButtonGap);
    layout->addWidget(m_okButton, 0, Qt::AlignHCenter);
}
