#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The two value formats shown everywhere: byte sizes and dates. This part of
// the theme needs no widget, so engines and the command-line program use it.
class ZPTheme
{
public:
    // "%llu B" below 1024, then KB, MB, GB and TB in steps of 1024.
    static QString formatBytes(quint64 bytes);

    // The medium date style of the user's locale, in local time, no time of
    // day; "—" for no date (or an invalid one).
    static QString formatDate(const std::optional<QDateTime> &date);

    // The user's medium date style as a QLocale date format ("MMM d, yyyy").
    static QString mediumDateFormat();
};
