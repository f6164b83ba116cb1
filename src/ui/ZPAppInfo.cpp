/*
 * Supplies fixed strings, three of them from macros that the build defines, and joins a version
 * and build number given by the caller into one line of text.
 */
#include "ui/ZPAppInfo.h"

QString ZPAppInfo::description()
{
    return QStringLiteral("Compare two files line by line, compare folder trees and merge differences, "
                          "or scan folders to find and remove duplicate files.");
}

QString ZPAppInfo::shortVersion()
{
    return QStringLiteral(ZEPHYNE_VERSION);
}

QString ZPAppInfo::buildNumber()
{
    return QStringLiteral(ZEPHYNE_BUILD_NUMBER);
}

QString ZPAppInfo::copyright()
{
    return QStringLiteral(ZEPHYNE_COPYRIGHT);
}

QString ZPAppInfo::versionLine(const QString &shortVersion, const QString &buildNumber,
                               const QString &missingVersion)
{
    const QString version = shortVersion.isEmpty() ? missingVersion : shortVersion;
    if (buildNumber.isEmpty())
        return QStringLiteral("Version %1").arg(version);
    // Both values go in one arg() call, so a percent marker inside the version text is not itself
    // replaced.
    return QStringLiteral("Version %1 (%2)").arg(version, buildNumber);
}
