/*
 * Swaps the HOME variable for a temporary folder and puts it back on destruction.
 */
#include "support/ZPScopedDataFolder.h"

#include <QStandardPaths>

ZPScopedDataFolder::ZPScopedDataFolder()
    : m_previousHome(qgetenv("HOME"))
{
    qputenv("HOME", m_home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
}

ZPScopedDataFolder::~ZPScopedDataFolder()
{
    qputenv("HOME", m_previousHome);
}

QString ZPScopedDataFolder::historyFile() const
{
    // The path is worked out from the current home at each call, so it's meaningful only during
    // this object's lifetime.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Zephyne/history.plist");
}
