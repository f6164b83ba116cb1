/*
 * Loads the preference fields from an INI file and writes them back. One process-wide choice,
 * guarded by storageMutex, decides which file openStorage() opens, and reload() and save() ask it
 * afresh on each call. reload() passes each stored value, or its default, through the setters;
 * save() writes the fields out and then announces the change.
 */
#include "store/ZPAppSettings.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <optional>

namespace {

// reload() and save() share these keys, so renaming one makes a value already stored under the old
// name read as absent.
const QString kIgnoreWhitespaceKey = QStringLiteral("zp.ignoreWhitespace");
const QString kIgnoreCaseKey = QStringLiteral("zp.ignoreCase");
const QString kIncludeHiddenFilesKey = QStringLiteral("zp.includeHiddenFiles");
const QString kConfirmDeletesKey = QStringLiteral("zp.confirmDeletes");
const QString kFollowSymlinksKey = QStringLiteral("zp.followSymlinks");
const QString kCompareFolderContentsKey = QStringLiteral("zp.compareFolderContents");
const QString kDuplicateKeepStrategyKey = QStringLiteral("zp.duplicateKeepStrategy");
const QString kMaxTextCompareBytesKey = QStringLiteral("zp.maxTextCompareBytes");

// std::nullopt: the user's own preferences file; an empty string: memory only.
QMutex storageMutex;
std::optional<QString> storageFile;

// Earlier versions kept the preferences in Zephyne.ini beside it: such a
// file is taken over once, when there is no Zephyne.conf yet, and left as it is.
QString userStorageFile()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                      + QStringLiteral("/Zephyne"));
    const QString current = folder.filePath(QStringLiteral("Zephyne.conf"));
    const QString earlier = folder.filePath(QStringLiteral("Zephyne.ini"));
    // This runs on each opening of the user's storage; once the copy exists the first test fails,
    // so saved changes are not replaced by the earlier values.
    if (!QFile::exists(current) && QFile::exists(earlier))
        QFile::copy(earlier, current);
    return current;
}

// Null means memory only: the read helpers then treat each key as absent, and save() skips
// writing. The lock is held while storageFile is tested and used, because another thread may be
// switching it.
std::unique_ptr<QSettings> openStorage()
{
    QMutexLocker lock(&storageMutex);
    if (!storageFile)
        return std::make_unique<QSettings>(userStorageFile(), QSettings::IniFormat);
    if (storageFile->isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(*storageFile, QSettings::IniFormat);
}

bool readBool(const QSettings *settings, const QString &key, bool whenAbsent)
{
    if (!settings || !settings->contains(key))
        return whenAbsent;
    return settings->value(key).toBool();
}

// Text that does not parse as a number gives 0, the same as an absent key.
qint64 readInteger(const QSettings *settings, const QString &key)
{
    if (!settings || !settings->contains(key))
        return 0;
    bool isNumber = false;
    const qint64 value = settings->value(key).toLongLong(&isNumber);
    return isNumber ? value : 0;
}

quint64 readUnsigned(const QSettings *settings, const QString &key)
{
    if (!settings || !settings->contains(key))
        return 0;
    bool isNumber = false;
    const quint64 value = settings->value(key).toULongLong(&isNumber);
    return isNumber ? value : 0;
}

} // namespace

// The static initialiser runs once even when threads race for the first call. To keep that first
// load away from the user's own file, call setStorageFile() before it.
ZPAppSettings *ZPAppSettings::shared()
{
    static ZPAppSettings *const instance = [] {
        auto *settings = new ZPAppSettings;
        settings->reload();
        return settings;
    }();
    return instance;
}

void ZPAppSettings::setStorageFile(const QString &iniPath)
{
    QMutexLocker lock(&storageMutex);
    storageFile = iniPath;
}

void ZPAppSettings::useUserStorage()
{
    QMutexLocker lock(&storageMutex);
    storageFile.reset();
}

// Sets the fields one after another and emits no didChange. In memory-only mode this puts them all
// back to their defaults.
void ZPAppSettings::reload()
{
    const std::unique_ptr<QSettings> settings = openStorage();
    const QSettings *store = settings.get();
    setIgnoreWhitespace(readBool(store, kIgnoreWhitespaceKey, false));
    setIgnoreCase(readBool(store, kIgnoreCaseKey, false));
    setIncludeHiddenFiles(readBool(store, kIncludeHiddenFilesKey, false));
    setConfirmDeletes(readBool(store, kConfirmDeletesKey, true));
    setFollowSymlinks(readBool(store, kFollowSymlinksKey, false));
    setCompareFolderContents(readBool(store, kCompareFolderContentsKey, false));
    setDuplicateKeepStrategy(readInteger(store, kDuplicateKeepStrategyKey));
    // A limit of 0 cannot be told from an absent or unparsable one, so it becomes 8388608.
    const quint64 maxBytes = readUnsigned(store, kMaxTextCompareBytesKey);
    setMaxTextCompareBytes(maxBytes == 0 ? kDefaultMaxTextCompareBytes : maxBytes);
}

void ZPAppSettings::save()
{
    if (const std::unique_ptr<QSettings> settings = openStorage()) {
        settings->setValue(kIgnoreWhitespaceKey, ignoreWhitespace());
        settings->setValue(kIgnoreCaseKey, ignoreCase());
        settings->setValue(kIncludeHiddenFilesKey, includeHiddenFiles());
        settings->setValue(kConfirmDeletesKey, confirmDeletes());
        settings->setValue(kFollowSymlinksKey, followSymlinks());
        settings->setValue(kCompareFolderContentsKey, compareFolderContents());
        settings->setValue(kDuplicateKeepStrategyKey, duplicateKeepStrategy());
        settings->setValue(kMaxTextCompareBytesKey, maxTextCompareBytes());
        settings->sync();
    }
    // Sent in memory-only mode too, and after sync(), so a receiver that rereads the storage finds
    // the new values.
    Q_EMIT didChange(this);
}
