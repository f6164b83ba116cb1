/*
 * Stacks a line of text above a fixed-size button and hands the choose callback on to that button.
 */
#include "ui/ZPEmptyStateView.h"

#include "ui/ZPButton.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QVBoxLayout>

namespace {

constexpr int kButtonGap = 14;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 32;

} // namespace

ZPEmptyStateView::ZPEmptyStateView(const QString &text, const QString &buttonTitle, std::function<void()> choose,
                                   QWidget *parent)
    : QWidget(parent)
    , m_text(ZPThemeFactory::labelWithString(text, 14, QFont::Normal, ZPTheme::secondaryText(), this))
    , m_button(ZPButton::buttonWithTitle(buttonTitle, ZPButton::kStandardStyle, std::move(choose), this))
{
    m_text->setAlignment(Qt::AlignCenter);
    m_button->setFixedSize(kButtonWidth, kButtonHeight);
    auto *layout = new QVBoxLayout(this);
    // This stretch and the equal one at the end share the spare height, which keeps text and
    // button together in the vertical middle.
    layout->addStretch(1);
    layout->addWidget(m_text);
    layout->addSpacing(kButtonGap);
    // The button's width is fixed, so the layout must centre it; the text centres itself within
    // the full width.
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
