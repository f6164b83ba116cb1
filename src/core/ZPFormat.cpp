/*
 * Turns byte counts and optional dates into display text, taking the date pattern from the system
 * locale once and reusing it for later dates.
 */
#include "core/ZPFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <iterator>

namespace {

constexpr quint64 kBytesPerUnit = 1024;

// The locale's long date without the weekday and with abbreviated month
// names: "Jan 5, 2026" in English, "5 Jan 2026" in the C locale.
QString mediumDateFormatOf(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Takes the punctuation and spaces after the weekday along with it, so "dddd, MMMM d, yyyy"
    // ends as "MMM d, yyyy".
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
    format.remove(weekday);
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return format.trimmed();
}

} // namespace

QString ZPFormat::formatBytes(quint64 byteCount)
{
    if (byteCount < kBytesPerUnit)
        return QStringLiteral("%1 B").arg(byteCount);
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(byteCount) / double(kBytesPerUnit);
    size_t unitIndex = 0;
    // Stops at the last unit, so 2048 TB stays "2048 TB" instead of indexing past the table.
    while (value >= double(kBytesPerUnit) && unitIndex + 1 < std::size(units)) {
        value /= double(kBytesPerUnit);
        ++unitIndex;
    }
    // Keeps about three significant digits: 1,572,864 bytes divide to 1536, then 1.5, giving "1.50
    // MB".
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(QLatin1String(units[unitIndex]));
}

QString ZPFormat::mediumDateFormat()
{
    // Initialised once, even under concurrent first calls; a later locale change does not alter
    // the pattern.
    static const QString format = mediumDateFormatOf(QLocale::system());
    return format;
}

QString ZPFormat::formatDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("—");
    return QLocale::system().toString(date->toLocalTime().date(), mediumDateFormat());
}
