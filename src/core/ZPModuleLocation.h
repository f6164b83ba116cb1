#pragma once

#include <QString>
#include <QStringList>

// Where the program's own modules (shared objects it opens on first use)
// may be: beside the running program in a build, in lib/zephyne of the
// installation prefix once installed.
class ZPModuleLocation
{
public:
    static QStringList candidatesFor(const QString &fileName);
};
