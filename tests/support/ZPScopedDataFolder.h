#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Points the standard data locations (where the history file lives) at a
// fresh temporary home folder in Qt's test mode, and restores the previous
// home on the way out: tests never touch the real user's files.
class ZPScopedDataFolder
{
public:
    ZPScopedDataFolder();
    ~ZPScopedDataFolder();

    QString historyFile() const;

private:
    QTemporaryDir m_home;
    QByteArray m_previousHome;
};
