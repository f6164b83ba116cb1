/*
 * Checks the colours a button shows for each style number, when hovering changes them, and how
 * focus, corner radius and clicks behave. A table pairs each style with its normal and hover
 * looks, and one parameterised test takes every row through hover on and off again. The remaining
 * tests set up single cases by hand. A button has to be shown before hovering can change its look,
 * so the order of show() and setHovering() matters.
 */
#include "ui/ZPButton.h"
#include "ui/ZPTheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QEnterEvent>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// The casts are explicit because QColor::fromRgbF takes float in Qt 6, while the table is written
// in double literals.
QColor fraction(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

struct StyleCase
{
    // Also used as the test name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    // A plain number rather than a named constant, so that a value outside the known styles, such
    // as 42, can be tried.
    qint64 style;
    ZPButton::Look normal;
    ZPButton::Look hover;
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure instead
// of its raw bytes.
void PrintTo(const StyleCase &value, std::ostream *out)
{
    *out << value.name;
}

// Compares packed rgba() values, so colours built from fractions are matched at 8 bits a channel.
void expectLook(const ZPButton::Look &shown, const ZPButton::Look &expected)
{
    EXPECT_EQ(shown.fill.rgba(), expected.fill.rgba());
    EXPECT_EQ(shown.title.rgba(), expected.title.rgba());
    // A border with alpha 0 to 2 counts as no border and its colour is ignored: transparent black
    // and red at alpha 2 both compare as 0.
    EXPECT_EQ(shown.border.alpha() > 2 ? shown.border.rgba() : 0u, expected.border.alpha() > 2 ? expected.border.rgba() : 0u);
}

class ButtonStyleTest : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(ButtonStyleTest, normal_and_hover_looks_follow_the_style)
{
    ZPButton *button = ZPButton::buttonWithTitle(QStringLiteral("Go"), GetParam().style, nullptr);
    // The factory returns a plain pointer, so the unique_ptr deletes the button however the test
    // ends.
    std::unique_ptr<ZPButton> owner(button);
    button->show();
    expectLook(button->currentLook(), GetParam().normal);
    button->setHovering(true);
    expectLook(button->currentLook(), GetParam().hover);
    // Going back matters as much as going in: the normal look must return in full, border
    // included.
    button->setHovering(false);
    expectLook(button->currentLook(), GetParam().normal);
}

const QColor kDarkTitle = fraction(0.16, 0.12, 0.06);
const QColor kNone = Qt::transparent;

// Rows that never hover list the same look twice, so the hover step must change nothing. The last
// row gives 42 and expects exactly what style 0 shows.
INSTANTIATE_TEST_SUITE_P(
    Styles, ButtonStyleTest,
    ::testing::Values(
        StyleCase{"standard", 0, {ZPTheme::buttonFill(), ZPTheme::primaryText(), kNone},
                  {ZPTheme::goldFill(), kDarkTitle, ZPTheme::goldFill()}},
        StyleCase{"primary", 1, {ZPTheme::goldFill(), kDarkTitle, kNone},
                  {fraction(0.96, 0.84, 0.52), kDarkTitle, fraction(1.00, 0.92, 0.68)}},
        StyleCase{"destructive", 2, {ZPTheme::dangerFill(), Qt::white, kNone},
                  {fraction(0.96, 0.46, 0.46), Qt::white, kNone}},
        StyleCase{"plain_never_hovers", 3, {kNone, ZPTheme::secondaryText(), kNone},
                  {kNone, ZPTheme::secondaryText(), kNone}},
        StyleCase{"quiet_never_hovers", 4, {ZPTheme::cardBackground(), ZPTheme::secondaryText(), kNone},
                  {ZPTheme::cardBackground(), ZPTheme::secondaryText(), kNone}},
        StyleCase{"muted_accent_never_hovers", 5, {ZPTheme::accentMuted(), ZPTheme::primaryText(), kNone},
                  {ZPTheme::accentMuted(), ZPTheme::primaryText(), kNone}},
        StyleCase{"unlisted_acts_as_standard", 42, {ZPTheme::buttonFill(), ZPTheme::primaryText(), kNone},
                  {ZPTheme::goldFill(), kDarkTitle, ZPTheme::goldFill()}}),
    [](const ::testing::TestParamInfo<StyleCase> &info) { return std::string(info.param.name); });

TEST(Button, disabled_primary_button_keeps_its_look_under_the_pointer)
{
    ZPButton button(QStringLiteral("Go"), ZPButton::kPrimaryStyle);
    button.show();
    // Disabled while it is shown, so the disabled state alone is what holds the hover look back.
    button.setEnabled(false);
    button.setHovering(true);
    EXPECT_EQ(button.currentLook().fill.rgba(), ZPTheme::goldFill().rgba());
}

TEST(Button, hidden_button_shows_no_hover_look)
{
    ZPButton button(QStringLiteral("Go"), ZPButton::kStandardStyle);
    // There is no show() before this, and that is the condition under test.
    button.setHovering(true);
    EXPECT_EQ(button.currentLook().fill.rgba(), ZPTheme::buttonFill().rgba());
}

TEST(Button, pointer_entering_and_leaving_sets_hovering)
{
    ZPButton button(QStringLiteral("Go"), ZPButton::kStandardStyle);
    button.show();
    // The points are the local, scene and global positions. Sending the event directly means the
    // real pointer need not move.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.hovering());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.hovering());
}

TEST(Button, quiet_style_has_the_larger_corner_radius)
{
    std::unique_ptr<ZPButton> quiet(ZPButton::buttonWithTitle(QStringLiteral("a"), ZPButton::kQuietStyle, nullptr));
    std::unique_ptr<ZPButton> primary(ZPButton::buttonWithTitle(QStringLiteral("a"), ZPButton::kPrimaryStyle, nullptr));
    EXPECT_EQ(quiet->cornerRadius(), 10);
    EXPECT_EQ(primary->cornerRadius(), 8);
}

// The ring shows where the keyboard is: its top edge takes the accent colour
// only while the button has focus.
TEST(Button, keyboard_focus_draws_a_ring_in_the_accent_colour)
{
    std::unique_ptr<ZPButton> button(ZPButton::buttonWithTitle(QStringLiteral("a"), ZPButton::kStandardStyle, nullptr));
    button->resize(120, 30);
    button->show();
    button->activateWindow();
    // A widget has focus only in an active window, so the focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(button.get()));
    // Paints the button afresh at each call. With a size of 120 by 30, x 60 is the middle, clear
    // of the rounded corners, and y 1 is the second row from the top.
    const auto topEdgeColour = [&] { return button->grab().toImage().pixelColor(60, 1); };
    // Activating the window may already have given the button focus, so it is taken away before
    // the plain edge is read.
    button->clearFocus();
    EXPECT_NE(topEdgeColour(), ZPTheme::accent());
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(topEdgeColour(), ZPTheme::accent());
}

TEST(Button, click_runs_the_action)
{
    int clicks = 0;
    std::unique_ptr<ZPButton> button(
        ZPButton::buttonWithTitle(QStringLiteral("a"), ZPButton::kStandardStyle, [&clicks] { ++clicks; }));
    // click() runs the action before it returns, so the count can be read at once.
    button->click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
