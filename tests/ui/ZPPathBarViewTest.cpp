/*
 * Checks that the path bar shows a prompt in faint text while it has no path, shows a real path
 * unchanged in the primary colour, and runs its handler for clicks at either end.
 */
#include "ui/ZPLabel.h"
#include "ui/ZPPathBarView.h"
#include "ui/ZPTheme.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PathBar, empty_path_invites_a_choice_in_faint_text)
{
    ZPPathBarView bar;
    bar.setPathText(QString());
    EXPECT_EQ(bar.field()->fullText(), QStringLiteral("Choose a path…"));
    EXPECT_EQ(bar.field()->palette().color(QPalette::WindowText), ZPTheme::tertiaryText());
}

TEST(PathBar, a_single_character_path_is_shown_as_it_is)
{
    ZPPathBarView bar;
    // The shortest real path must not be mistaken for an empty one.
    bar.setPathText(QStringLiteral("/"));
    EXPECT_EQ(bar.path(), QStringLiteral("/"));
    EXPECT_EQ(bar.field()->fullText(), QStringLiteral("/"));
    EXPECT_EQ(bar.field()->palette().color(QPalette::WindowText), ZPTheme::primaryText());
}

TEST(PathBar, a_click_anywhere_runs_the_choose_handler)
{
    ZPPathBarView bar;
    bar.resize(300, 32);
    int chosen = 0;
    bar.chooseHandler = [&chosen] { ++chosen; };
    // In a bar 300 wide, x 280 and x 20 lie near opposite ends, and each click must run the
    // handler once.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(280, 16));
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 16));
    EXPECT_EQ(chosen, 2);
}

} // namespace
