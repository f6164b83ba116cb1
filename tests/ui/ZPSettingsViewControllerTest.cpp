/*
 * Checks how the settings page and the shared settings object keep each other up to date. The view
 * reads the settings into its controls when it is built and again when it is shown. A change to
 * any one control writes the values of all of them back, so a control that is out of date also
 * overwrites its setting. The fixture's scoped settings give the tests their own storage file.
 */
#include "store/ZPAppSettings.h"
#include "support/ZPScopedSettings.h"
#include "ui/ZPLabel.h"
#include "ui/ZPSettingsViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class SettingsViewTest : public ::testing::Test
{
protected:
    ZPScopedSettings m_settings;
};

TEST_F(SettingsViewTest, first_start_shows_only_confirm_on_and_keep_newest)
{
    ZPSettingsViewController view;
    EXPECT_FALSE(view.ignoreWhitespace->isChecked());
    EXPECT_FALSE(view.ignoreCase->isChecked());
    EXPECT_FALSE(view.includeHidden->isChecked());
    EXPECT_TRUE(view.confirmDeletes->isChecked());
    EXPECT_FALSE(view.followSymlinks->isChecked());
    EXPECT_EQ(view.keepStrategy->currentText(), QStringLiteral("Keep newest"));
    EXPECT_EQ(view.keepHint->fullText(), ZPSettingsViewController::keepStrategyHintForIndex(0));
}

TEST_F(SettingsViewTest, choosing_keep_largest_stores_two_and_shows_its_hint)
{
    ZPSettingsViewController view;
    view.keepStrategy->setCurrentIndex(2);
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice by the user, so the
    // test sends it by hand.
    Q_EMIT view.keepStrategy->activated(2);
    EXPECT_EQ(ZPAppSettings::shared()->duplicateKeepStrategy(), 2);
    EXPECT_EQ(view.keepHint->fullText(),
              QStringLiteral("Keeps the largest copy in each group. Smaller copies are marked for removal."));
}

TEST_F(SettingsViewTest, toggling_one_box_writes_all_seven_keys_and_announces_once)
{
    ZPAppSettings::shared()->setIgnoreCase(true);
    ZPSettingsViewController view;
    // Changed behind the view's back: its box was filled while the value was true and stays
    // checked. The click below writes every control, so ignoreCase turns true again.
    ZPAppSettings::shared()->setIgnoreCase(false);
    // Made after the setup writes, so it counts only what the click causes: one signal for seven
    // written keys.
    QSignalSpy changes(ZPAppSettings::shared(), &ZPAppSettings::didChange);
    view.includeHidden->click();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(ZPAppSettings::shared()->includeHiddenFiles());
    EXPECT_TRUE(ZPAppSettings::shared()->ignoreCase());

    // Looks at the stored keys themselves instead of going through the getters of the settings
    // object.
    const QSettings stored(m_settings.storageFile(), QSettings::IniFormat);
    for (const char *key : {"zp.ignoreWhitespace", "zp.ignoreCase", "zp.includeHiddenFiles", "zp.confirmDeletes",
                            "zp.followSymlinks", "zp.duplicateKeepStrategy", "zp.maxTextCompareBytes"})
        EXPECT_TRUE(stored.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(stored.value(QStringLiteral("zp.includeHiddenFiles")).toBool());
    EXPECT_TRUE(stored.value(QStringLiteral("zp.ignoreCase")).toBool());
}

TEST_F(SettingsViewTest, every_check_box_writes_its_own_setting)
{
    ZPSettingsViewController view;
    view.ignoreWhitespace->click();
    view.ignoreCase->click();
    view.followSymlinks->click();
    // This box starts checked, so a click turns it off, while the other three turn on.
    view.confirmDeletes->click();
    const ZPAppSettings *settings = ZPAppSettings::shared();
    EXPECT_TRUE(settings->ignoreWhitespace());
    EXPECT_TRUE(settings->ignoreCase());
    EXPECT_TRUE(settings->followSymlinks());
    EXPECT_FALSE(settings->confirmDeletes());
    // Its box was never clicked, so a true value here would mean that a box writes to the wrong
    // setting.
    EXPECT_FALSE(settings->includeHiddenFiles());
}

TEST_F(SettingsViewTest, an_unknown_stored_strategy_acts_as_newest_and_survives_other_changes)
{
    // No entry in the list stands for 7, so the view shows the hint for index 0.
    ZPAppSettings::shared()->setDuplicateKeepStrategy(7);
    ZPSettingsViewController view;
    EXPECT_EQ(view.keepHint->fullText(), ZPSettingsViewController::keepStrategyHintForIndex(0));
    // This click writes the strategy along with everything else, and must put back 7 and not the
    // index the list shows.
    view.ignoreCase->click();
    EXPECT_EQ(ZPAppSettings::shared()->duplicateKeepStrategy(), 7);
}

TEST_F(SettingsViewTest, showing_the_view_reloads_the_controls)
{
    ZPSettingsViewController view;
    // Set after the view was built, so only a fresh read on show() can check the box.
    ZPAppSettings::shared()->setFollowSymlinks(true);
    view.show();
    EXPECT_TRUE(view.followSymlinks->isChecked());
}

TEST(SettingsHints, hints_for_each_strategy)
{
    EXPECT_EQ(ZPSettingsViewController::keepStrategyHintForIndex(1),
              QStringLiteral("Keeps the earliest modified copy in each group. Newer copies are marked for removal."));
    // A combo box reports -1 when nothing is chosen, and the hint then falls back to keeping the
    // newest.
    EXPECT_EQ(ZPSettingsViewController::keepStrategyHintForIndex(-1),
              QStringLiteral("Keeps the most recently modified copy in each group. Older copies are marked for removal."));
}

} // namespace
