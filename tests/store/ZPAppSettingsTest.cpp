/*
 * Checks that the settings object keeps its values in memory, moves them to and from a preferences
 * file only on save and reload, and tells listeners about each save. Nearly all cases work on one
 * shared object, so a ZPScopedSettings at the top of a test gives it a private file and puts the
 * object back afterwards. Stored values are planted with a separate QSettings and read back
 * through reload(), which must come after the write. The last test does without the scope, because
 * it exercises the user's own location and has to redirect and restore the environment itself.
 */
#include "store/ZPAppSettings.h"
#include "support/ZPScopedSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Writes raw values into the preferences file, as an earlier run would have.
void store(const ZPScopedSettings &scope, const QString &key, const QVariant &value)
{
    // This QSettings is separate from the object under test, so callers run reload() afterwards to
    // bring the value into the getters.
    QSettings settings(scope.storageFile(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

} // namespace

TEST(ZPAppSettings, first_start_gives_the_defaults)
{
    // The scope's folder is new and holds no preferences file, so what the getters return here is
    // what a missing key yields. The byte limit is 8 * 1024 * 1024 = 8388608.
    ZPScopedSettings scope;
    const ZPAppSettings *settings = scope.settings();
    EXPECT_FALSE(settings->ignoreWhitespace());
    EXPECT_FALSE(settings->ignoreCase());
    EXPECT_FALSE(settings->includeHiddenFiles());
    EXPECT_TRUE(settings->confirmDeletes());
    EXPECT_FALSE(settings->followSymlinks());
    EXPECT_EQ(settings->duplicateKeepStrategy(), 0);
    EXPECT_EQ(settings->maxTextCompareBytes(), 8388608u);
}

// One row of the table below: the test's name suffix, the key and raw value to plant, and a check
// on the reloaded settings. The check is a plain function pointer, so its lambda can't capture
// anything.
struct StoredValueCase {
    const char *name;
    const char *key;
    QVariant stored;
    bool (*holds)(const ZPAppSettings *);
};

// GoogleTest picks this up by argument type and shows the case name; otherwise it would dump the
// struct's bytes.
void PrintTo(const StoredValueCase &testCase, std::ostream *out) { *out << testCase.name; }

class ZPAppSettingsStoredValue : public ::testing::TestWithParam<StoredValueCase> {};

// The scope has already loaded the settings by the time the value is planted, so without the
// reload() the check would still see the defaults.
TEST_P(ZPAppSettingsStoredValue, reads_back_by_the_reading_rules)
{
    ZPScopedSettings scope;
    store(scope, QString::fromLatin1(GetParam().key), GetParam().stored);
    scope.settings()->reload();
    EXPECT_TRUE(GetParam().holds(scope.settings()));
}

// The byte limit treats 0 and text that is no number as absent and gives 8388608, while 1000
// passes unchanged. The keep strategy isn't held to a range: 7 comes back as 7, and only
// unreadable text falls to 0. A stored false for confirmDeletes matters because its default is
// true, so a reader that mixed up "false" and "missing" would fail here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPAppSettingsStoredValue,
    ::testing::Values(
        StoredValueCase{"confirm_deletes_false_stays_false", "zp.confirmDeletes", false,
                        [](const ZPAppSettings *s) { return !s->confirmDeletes(); }},
        StoredValueCase{"max_bytes_zero_reads_default", "zp.maxTextCompareBytes", 0,
                        [](const ZPAppSettings *s) { return s->maxTextCompareBytes() == 8388608u; }},
        StoredValueCase{"max_bytes_thousand_reads_thousand", "zp.maxTextCompareBytes", 1000,
                        [](const ZPAppSettings *s) { return s->maxTextCompareBytes() == 1000u; }},
        StoredValueCase{"max_bytes_not_a_number_reads_default", "zp.maxTextCompareBytes", QStringLiteral("lots"),
                        [](const ZPAppSettings *s) { return s->maxTextCompareBytes() == 8388608u; }},
        StoredValueCase{"keep_strategy_seven_reads_seven", "zp.duplicateKeepStrategy", 7,
                        [](const ZPAppSettings *s) { return s->duplicateKeepStrategy() == 7; }},
        StoredValueCase{"keep_strategy_not_a_number_reads_zero", "zp.duplicateKeepStrategy", QStringLiteral("x"),
                        [](const ZPAppSettings *s) { return s->duplicateKeepStrategy() == 0; }},
        StoredValueCase{"ignore_case_true", "zp.ignoreCase", true,
                        [](const ZPAppSettings *s) { return s->ignoreCase() && !s->ignoreWhitespace(); }},
        StoredValueCase{"follow_symlinks_true", "zp.followSymlinks", true,
                        [](const ZPAppSettings *s) { return s->followSymlinks(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Only ignoreCase is changed, yet save() writes the untouched settings too, so the file ends up
// with eight keys, zp.compareFolderContents among them.
TEST(ZPAppSettings, save_writes_all_seven_keys_and_announces_once)
{
    ZPScopedSettings scope;
    ZPAppSettings *settings = scope.settings();
    int announcements = 0;
    ZPAppSettings *announced = nullptr;
    const auto connection = QObject::connect(settings, &ZPAppSettings::didChange, [&](ZPAppSettings *sender) {
        ++announcements;
        announced = sender;
    });
    settings->setIgnoreCase(true);
    settings->save();
    // The settings object outlives this test and the lambda holds references to its locals, so the
    // connection has to go before the function returns.
    QObject::disconnect(connection);

    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(announced, settings);
    const QSettings stored(scope.storageFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.allKeys().size(), 8);
    EXPECT_FALSE(stored.value(QStringLiteral("zp.compareFolderContents")).toBool());
    EXPECT_TRUE(stored.value(QStringLiteral("zp.ignoreCase")).toBool());
    EXPECT_TRUE(stored.value(QStringLiteral("zp.confirmDeletes")).toBool());
    EXPECT_EQ(stored.value(QStringLiteral("zp.maxTextCompareBytes")).toULongLong(), 8388608u);
}

// The setter alone leaves the key out of the file. After save() has stored true, setting false
// changes only memory, and reload() throws that away and brings true back.
TEST(ZPAppSettings, setters_change_memory_only_until_save)
{
    ZPScopedSettings scope;
    scope.settings()->setIncludeHiddenFiles(true);
    EXPECT_FALSE(QSettings(scope.storageFile(), QSettings::IniFormat).contains(QStringLiteral("zp.includeHiddenFiles")));
    scope.settings()->save();
    scope.settings()->setIncludeHiddenFiles(false);
    scope.settings()->reload();
    EXPECT_TRUE(scope.settings()->includeHiddenFiles());
}

// Listeners can't take didChange as proof that a value differs: two saves with nothing changed
// give two signals.
TEST(ZPAppSettings, save_announces_even_without_a_change)
{
    ZPScopedSettings scope;
    int announcements = 0;
    const auto connection = QObject::connect(scope.settings(), &ZPAppSettings::didChange, [&] { ++announcements; });
    scope.settings()->save();
    scope.settings()->save();
    QObject::disconnect(connection);
    EXPECT_EQ(announcements, 2);
}

TEST(ZPAppSettings, concurrent_first_calls_see_one_instance)
{
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<ZPAppSettings *> seen(kThreads, nullptr);
    std::vector<QThread *> threads;
    for (int index = 0; index < kThreads; ++index) {
        // Each thread spins until all eight have arrived, so the calls to shared() fall as close
        // together as possible. The index is captured by value because the loop variable moves on,
        // and each thread writes only its own slot, so the vector needs no lock.
        threads.push_back(QThread::create([&, index] {
            ++ready;
            while (ready.load() < kThreads) {}
            seen[size_t(index)] = ZPAppSettings::shared();
        }));
        threads.back()->start();
    }
    for (QThread *thread : threads) {
        // Waiting makes the thread's write to its slot visible here and must come before the
        // delete, since a running QThread may not be destroyed. QThread::create leaves ownership
        // with the caller.
        thread->wait();
        delete thread;
    }
    for (ZPAppSettings *instance : seen)
        EXPECT_EQ(instance, ZPAppSettings::shared());
}

// The user's own file is Zephyne.conf in the configuration folder; settings
// an earlier version kept in Zephyne.ini are read into it once.
TEST(ZPAppSettings, user_storage_is_zephyne_conf_taking_over_an_earlier_zephyne_ini)
{
    QTemporaryDir config;
    const QByteArray earlierHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Zephyne")));
    const QString earlier = config.filePath(QStringLiteral("Zephyne/Zephyne.ini"));
    const QString current = config.filePath(QStringLiteral("Zephyne/Zephyne.conf"));
    {
        // The inner block ends this QSettings, which writes the file to disk before the settings
        // object looks for it.
        QSettings ini(earlier, QSettings::IniFormat);
        ini.setValue(QStringLiteral("zp.ignoreCase"), true);
    }
    ZPAppSettings::useUserStorage();
    ZPAppSettings *settings = ZPAppSettings::shared();
    settings->reload();
    EXPECT_TRUE(settings->ignoreCase());
    settings->setIgnoreCase(false);
    settings->save();
    // The new value goes to Zephyne.conf. The reload after it would turn ignoreCase back to true
    // if Zephyne.ini, which still holds true, were read again.
    EXPECT_FALSE(QSettings(current, QSettings::IniFormat).value(QStringLiteral("zp.ignoreCase")).toBool());
    settings->reload();
    EXPECT_FALSE(settings->ignoreCase()) << "the earlier file is read once only";
    EXPECT_TRUE(QFile::exists(earlier));

    ZPAppSettings::setStorageFile(QString());
    settings->reload();
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so the two are restored differently.
    if (earlierHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", earlierHome);
}
