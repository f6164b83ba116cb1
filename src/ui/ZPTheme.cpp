#include "ui/ZPTheme.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr quint64 kBytesPerUnit = 1024;
const char *const kUnits[] = {"KB", "MB", "GB", "TB"};
constexpr int kUnitCount = int(std::size(kUnits));

// Qt has short and long date formats only. The medium one is the long format
// without the weekday and with abbreviated month names.
QString mediumFormatFrom(QString longFormat)
{
    static const QRegularExpression weekday(QStringLiteral(R"(\s*dddd[,.]?\s*)"));
    longFormat.remove(weekday);
    longFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return longFormat.trimmed();
}

} // namespace

QString ZPTheme::formatBytes(quint64 bytes)
{
    if (bytes < kBytesPerUnit)
        return QStringLiteral("%1 B").arg(bytes);
    double value = double(bytes) / double(kBytesPerUnit);
    int unit = 0;
    while (value >= double(kBytesPerUnit) && unit < kUnitCount - 1) {
        value /= double(kBytesPerUnit);
        ++unit;
    }
    if (value >= 100)
        return QString::asprintf("%.0f %s", value, kUnits[unit]);
    if (value >= 10)
        return QString::asprintf("%.1f %s", value, kUnits[unit]);
    return QString::asprintf("%.2f %s", value, kUnits[unit]);
}

QString ZPTheme::mediumDateFormat()
{
    static const QString format = mediumFormatFrom(QLocale().dateFormat(QLocale::LongFormat));
    return format;
}

QString ZPTheme::formatDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("—");
    return QLocale().toString(date->toLocalTime().date(), mediumDateFormat());
}
