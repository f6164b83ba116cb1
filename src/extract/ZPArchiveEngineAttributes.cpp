/*
 * Turns the facts of one file into rows of label and text. attributeRowsForURL makes one statx
 * call and passes its fields to small formatters for sizes, dates, accounts and permissions, while
 * the file name, kind and volume come from Qt. The status is optional throughout: when the call
 * fails the rows are still built, with empty text, a dash, zero or No where a fact is missing.
 */
#include "extract/ZPArchiveEngine.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QStorageInfo>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace {

// Only the owner, group and other permission bits are shown; set-id and
// sticky bits stay out of both permission rows.
constexpr quint32 kPermissionBits = 0777;
// Buffer for one passwd or group record when the system suggests no size.
constexpr long kDefaultAccountRecordBytes = 16384;

// The statx fields one request gathers; none when the file cannot be examined.
std::optional<struct statx> statOf(const QString &path)
{
    struct statx status {};
    const QByteArray encoded = QFile::encodeName(path);
    const unsigned int mask = STATX_BASIC_STATS | STATX_BTIME;
    // Without AT_SYMLINK_NOFOLLOW a link would be described by its target, and the Symbolic link
    // row could not say Yes.
    if (statx(AT_FDCWD, encoded.constData(), AT_SYMLINK_NOFOLLOW, mask, &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<QDateTime> dateOf(const struct statx_timestamp &timestamp, bool isPresent)
{
    if (!isPresent)
        return std::nullopt;
    // Nanoseconds are cut to whole milliseconds: 5 s and 1,999,999 ns give 5001.
    return QDateTime::fromMSecsSinceEpoch(qint64(timestamp.tv_sec) * 1000 + timestamp.tv_nsec / 1000000);
}

QString accountName(uid_t uid)
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(suggested > 0 ? suggested : kDefaultAccountRecordBytes));
    struct passwd record {};
    struct passwd *found = nullptr;
    // getpwuid_r returns 0 with a null result when no account has this id, so both are checked. A
    // record too large for the buffer is an error and gives an empty name as well.
    if (getpwuid_r(uid, &record, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    // The name lies inside buffer, so it is turned into a QString before the buffer goes.
    return QString::fromLocal8Bit(found->pw_name);
}

QString groupName(gid_t gid)
{
    const long suggested = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size_t(suggested > 0 ? suggested : kDefaultAccountRecordBytes));
    struct group record {};
    struct group *found = nullptr;
    // As for accounts, an id without a group entry succeeds with a null result and gives an empty
    // name.
    if (getgrgid_r(gid, &record, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    return QString::fromLocal8Bit(found->gr_name);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Byte counts in base 1024: "%llu B" below 1024, then KB, MB, GB and TB with
// three significant digits.
QString formattedBytes(quint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    static const std::array<const char *, 4> units = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024.0;
    size_t unit = 0;
    // The second condition stops at TB however large the value still is, which keeps unit a valid
    // index.
    while (value >= 1024.0 && unit + 1 < units.size()) {
        value /= 1024.0;
        ++unit;
    }
    // Decimals shrink as the number grows: 1536 bytes read 1.50 KB, 15360 read 15.0 KB and 153600
    // read 150 KB.
    const int decimals = value >= 100.0 ? 0 : (value >= 10.0 ? 1 : 2);
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(QLatin1String(units[unit]));
}

QString kindDescription(const QString &path, const QFileInfo &info, bool exists)
{
    if (exists) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        // The default type stands for unknown data and says nothing useful, so the upper-case
        // suffix is shown instead.
        if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
            return type.comment();
    }
    return info.suffix().toUpper();
}

QString typeName(const QString &path, bool exists)
{
    if (!exists)
        return QString();
    // Matching by extension alone goes by the file name, so the contents are not read for this
    // row.
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
}

} // namespace

QString ZPArchiveEngine::posixString(quint32 permissions)
{
    static const char letters[] = "rwxrwxrwx";
    QString text;
    // The mask moves from owner read (0400) down to execute for others (0001) in step with the
    // letters, so 0644 gives "rw-r--r-- (644)".
    for (int bit = 0; bit < 9; ++bit)
        text += (permissions & (0400u >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return QStringLiteral("%1 (%2)").arg(text).arg(permissions & kPermissionBits, 0, 8);
}

QString ZPArchiveEngine::formatDateTime(const std::optional<QDateTime> &date)
{
    if (!date)
        return QStringLiteral("\u2014");
    static const QLocale locale = QLocale::system();
    const QDateTime local = date->toLocalTime();
    return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ")
           + locale.toString(local.time(), QLocale::ShortFormat);
}

QList<ZPFileAttributeRow> ZPArchiveEngine::attributeRowsForURL(const QUrl &url)
{
    if (url.isEmpty())
        return {ZPFileAttributeRow::rowWithLabel(QStringLiteral("Status"), QStringLiteral("No file selected"))};
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    const std::optional<struct statx> status = statOf(path);
    const bool exists = status.has_value();
    // Mode 0 makes the permissions of a file that cannot be examined read "--------- (0)".
    const quint32 mode = exists ? status->stx_mode : 0;
    const auto row = &ZPFileAttributeRow::rowWithLabel;

    QList<ZPFileAttributeRow> rows;
    rows << row(QStringLiteral("Name"), info.fileName())
         << row(QStringLiteral("Path"), path)
         << row(QStringLiteral("Kind"), kindDescription(path, info, exists))
         << row(QStringLiteral("UTI"), typeName(path, exists))
         << row(QStringLiteral("Size"), formattedBytes(exists ? status->stx_size : 0));
    // stx_blocks counts units of 512 bytes whatever the block size of the file system, so 8 blocks
    // are 4.00 KB. A sparse file can show less here than its size.
    if (exists)
        rows << row(QStringLiteral("Allocated size"), formattedBytes(quint64(status->stx_blocks) * 512));
    // Only the creation time is checked against the mask, as a file system may not record one. The
    // Readable and Writable rows ask access(), which follows a link to its target, while the
    // sizes, dates and owner are those of the link itself.
    rows << row(QStringLiteral("Created"), formatDateTime(exists ? dateOf(status->stx_btime, status->stx_mask & STATX_BTIME) : std::nullopt))
         << row(QStringLiteral("Modified"), formatDateTime(exists ? dateOf(status->stx_mtime, true) : std::nullopt))
         << row(QStringLiteral("Last opened"), formatDateTime(exists ? dateOf(status->stx_atime, true) : std::nullopt))
         << row(QStringLiteral("Owner"), exists ? accountName(status->stx_uid) : QString())
         << row(QStringLiteral("Group"), exists ? groupName(status->stx_gid) : QString())
         << row(QStringLiteral("Permissions"), posixString(mode & kPermissionBits))
         << row(QStringLiteral("Readable"), yesNo(exists && ::access(QFile::encodeName(path).constData(), R_OK) == 0))
         << row(QStringLiteral("Writable"), yesNo(exists && ::access(QFile::encodeName(path).constData(), W_OK) == 0))
         << row(QStringLiteral("Hidden"), yesNo(exists && info.fileName().startsWith(u'.')))
         << row(QStringLiteral("Symbolic link"), yesNo(exists && S_ISLNK(mode)))
         << row(QStringLiteral("Package"), yesNo(false))
         << row(QStringLiteral("Alias"), yesNo(false))
         << row(QStringLiteral("Volume"), exists ? QStorageInfo(path).displayName() : QString());
    if (exists) {
        rows << row(QStringLiteral("POSIX mode"), QString::number(mode & kPermissionBits, 8))
             << row(QStringLiteral("Link count"), QString::number(status->stx_nlink));
    }
    return rows;
}
