/*
 * Builds candidate paths in order of preference, without checking that they exist.
 */
#include "core/ZPModuleLocation.h"

#include <QFileInfo>

QStringList ZPModuleLocation::candidatesFor(const QString &fileName)
{
    // Resolves the link to the real executable, then drops its name: "/opt/bin/app" gives
    // "/opt/bin".
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return {programFolder + u'/' + fileName,
            programFolder + QStringLiteral("/../lib/zephyne/") + fileName,
            programFolder + QStringLiteral("/../lib64/zephyne/") + fileName,
            programFolder + QStringLiteral("/../lib/x86_64-linux-gnu/zephyne/") + fileName};
}
