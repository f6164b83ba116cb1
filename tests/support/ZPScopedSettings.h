#pragma once

#include <QTemporaryDir>

class ZPAppSettings;

// Points the process's settings at a preferences file in a temporary folder
// and resets every field to its first-start value; the real user's
// preferences are never read or written. Restores the defaults on the way out.
class ZPScopedSettings
{
public:
    ZPScopedSettings();
    ~ZPScopedSettings();

    ZPAppSettings *settings() const;
    QString storageFile() const;

private:
    QTemporaryDir m_dir;
};
