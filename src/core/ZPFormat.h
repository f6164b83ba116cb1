#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The two value formats shown everywhere, by the program and by zephyne-cli:
// byte sizes and dates. Safe to call from any thread.
class ZPFormat
{
public:
    ZPFormat() = delete;

    // "1023 B", "1.50 KB", "10.0 KB", "100 KB" ... up to TB (base 1024).
    static QString formatBytes(quint64 byteCount);
    // The medium date of the user's locale in local time, no time of day;
    // "—" for no date or an invalid one.
    static QString formatDate(const std::optional<QDateTime> &date);
    // The user's medium date style as a QLocale date format ("MMM d, yyyy").
    static QString mediumDateFormat();
};
