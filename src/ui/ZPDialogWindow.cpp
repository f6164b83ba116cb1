/*
 * Builds a fixed-size modal dialog from an icon, two wrapping labels and one or two buttons. The
 * constructor creates the children first and then places them by hand in layOut(), which needs
 * their size hints. Both buttons report to the host through their tags, and a dismissal from the
 * keyboard is sent along the same path as a click on cancel. An empty cancel title means a purely
 * informative dialog: it changes the icon and leaves out the second button.
 */
#include "ui/ZPDialogWindow.h"

#include "ui/ZPButton.h"
#include "ui/ZPDialogHost.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QLabel>

namespace {

constexpr int kWindowWidth = 460;
constexpr int kMinimumHeight = 150;
constexpr int kIconLeft = 20;
constexpr int kIconTop = 22;
constexpr int kIconSize = 32;
constexpr qreal kSymbolPoints = 28;
constexpr int kTextGap = 14;
constexpr int kRightMargin = 20;
constexpr int kTextWrapWidth = 360;
constexpr int kMessageGap = 8;
constexpr int kButtonGapAboveMessage = 18;
constexpr int kBottomMargin = 16;
constexpr int kButtonMinimumWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kButtonSpacing = 8;
constexpr int kTitleMaxLines = 2;
constexpr int kMessageMaxLines = 6;

} // namespace

ZPDialogWindow::ZPDialogWindow(const QString &title, const QString &message, const QString &actionTitle,
                               const QString &cancelTitle, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_host(new ZPDialogHost(this))
    , m_iconName(cancelTitle.isEmpty() ? QStringLiteral("info.circle.fill")
                                       : QStringLiteral("exclamationmark.triangle.fill"))
{
    setWindowTitle(QStringLiteral("Zephyne"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ZPTheme::elevatedBackground());
    setPalette(colors);

    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(ZPThemeFactory::symbolNamed(m_iconName, kSymbolPoints, ZPTheme::goldFill()));

    m_titleLabel = ZPThemeFactory::labelWithString(title.isEmpty() ? QStringLiteral("Zephyne") : title, 15,
                                                   QFont::DemiBold, ZPTheme::primaryText(), this);
    // Wrapping has to be set before layOut() asks the label for its height.
    m_titleLabel->setWrapping(kTitleMaxLines, kTextWrapWidth);
    m_messageLabel = ZPThemeFactory::labelWithString(message, 13, QFont::Normal, ZPTheme::secondaryText(), this);
    m_messageLabel->setWrapping(kMessageMaxLines, kTextWrapWidth);

    m_actionButton = makeButton(actionTitle.isEmpty() ? QStringLiteral("OK") : actionTitle,
                                ZPButton::kPrimaryStyle, ZPDialogHost::kActionResult);
    // Makes Return trigger the action button.
    m_actionButton->setDefault(true);
    if (!cancelTitle.isEmpty())
        m_cancelButton = makeButton(cancelTitle, ZPButton::kStandardStyle, ZPDialogHost::kCancelResult);
    layOut();
}

ZPButton *ZPDialogWindow::makeButton(const QString &title, qint64 style, qint64 tag)
{
    auto *button = new ZPButton(title, style, this);
    button->setTag(tag);
    // With auto-default off, a button that gains focus does not take over as the dialog's default.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, button] { m_host->choose(button); });
    return button;
}

// QDialog calls this for Escape and for a close request. With a cancel button it counts as
// choosing it; without one nothing happens, and the dialog stays open until the action button is
// pressed.
void ZPDialogWindow::reject()
{
    if (m_cancelButton)
        m_host->choose(m_cancelButton);
}

void ZPDialogWindow::layOut()
{
    m_icon->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);
    const int textLeft = kIconLeft + kIconSize + kTextGap;
    // The text starts at 20 + 32 + 14 = 66, which leaves 460 - 66 - 20 = 374, so the wrap width of
    // 360 is the limit that applies.
    const int textWidth = qMin(kTextWrapWidth, kWindowWidth - textLeft - kRightMargin);
    const int titleHeight = m_titleLabel->sizeHint().height();
    m_titleLabel->setGeometry(textLeft, kIconTop, textWidth, titleHeight);
    const int messageTop = kIconTop + titleHeight + kMessageGap;
    // An empty message takes no height, whatever its label would ask for.
    const int messageHeight = m_messageLabel->fullText().isEmpty() ? 0 : m_messageLabel->sizeHint().height();
    m_messageLabel->setGeometry(textLeft, messageTop, textWidth, messageHeight);

    // With short text the icon is the lower of the two, and its bottom edge at 54 then sets where
    // the buttons may begin.
    const int messageBottom = qMax(messageTop + messageHeight, kIconTop + kIconSize);
    // A title 20 high and a message 32 high put the message at 50 to 82; adding 18 + 28 + 16 gives
    // 144, so the minimum of 150 applies and the buttons sit at 106.
    const int height = qMax(kMinimumHeight, messageBottom + kButtonGapAboveMessage + kButtonHeight + kBottomMargin);
    const int buttonTop = height - kBottomMargin - kButtonHeight;
    const int actionWidth = qMax(kButtonMinimumWidth, m_actionButton->sizeHint().width());
    // Buttons are placed from the right edge: an action button 88 wide starts at 352, and a cancel
    // button of the same width at 352 - 8 - 88 = 256.
    const int actionLeft = kWindowWidth - kRightMargin - actionWidth;
    m_actionButton->setGeometry(actionLeft, buttonTop, actionWidth, kButtonHeight);
    if (m_cancelButton) {
        const int cancelWidth = qMax(kButtonMinimumWidth, m_cancelButton->sizeHint().width());
        m_cancelButton->setGeometry(actionLeft - kButtonSpacing - cancelWidth, buttonTop, cancelWidth, kButtonHeight);
    }
    // The children have absolute positions and no layout to move them, so the window must not be
    // resized.
    setFixedSize(kWindowWidth, height);
}
