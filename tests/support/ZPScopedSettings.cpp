/*
 * Points the shared settings object at a file in a temporary folder for one test.
 */
#include "support/ZPScopedSettings.h"

#include "store/ZPAppSettings.h"

#include <QFile>

ZPScopedSettings::ZPScopedSettings()
{
    ZPAppSettings::setStorageFile(storageFile());
    ZPAppSettings::shared()->reload();
}

ZPScopedSettings::~ZPScopedSettings()
{
    QFile::remove(storageFile());
    // Reloading before the path is reset reads the file just removed, which returns the shared
    // object to its defaults.
    ZPAppSettings::shared()->reload();
    ZPAppSettings::setStorageFile(QString());
}

ZPAppSettings *ZPScopedSettings::settings() const
{
    return ZPAppSettings::shared();
}

QString ZPScopedSettings::storageFile() const
{
    return m_dir.filePath(QStringLiteral("Zephyne.conf"));
}
