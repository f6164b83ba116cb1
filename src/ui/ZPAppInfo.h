#pragma once

#include <QString>

// What the application says about itself: its description, version line and
// copyright notice, from the values the build supplies.
class ZPAppInfo
{
public:
    ZPAppInfo() = delete;

    static QString description();
    static QString shortVersion();
    static QString buildNumber();
    static QString copyright();
    // "Version 1.2 (345)", or "Version 1.2" without a build number; an empty
    // short version reads as missingVersion.
    static QString versionLine(const QString &shortVersion, const QString &buildNumber,
                               const QString &missingVersion);
};
