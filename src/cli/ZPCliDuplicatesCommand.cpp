/*
 * Scans the given folders for files with the same content and prints the groups as text or JSON,
 * deleting nothing. The command checks each folder, hands them all to the scan engine in one call
 * and turns the groups that come back into a single output buffer. During the scan a callback may
 * redraw a status line on standard error, which is cleared before the results are written. The
 * text form is built on one thread, while the JSON form shares the groups between two and joins
 * the halves.
 */
#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliOperands.h"
#include "cli/ZPCliOutput.h"
#include "cli/ZPJsonWriter.h"

#include "core/ZPFormat.h"
#include "core/ZPLargePages.h"
#include "duplicates/ZPDuplicateEngine.h"
#include "foldercompare/ZPFileName.h"

#include <QElapsedTimer>

#include <cstdio>
#include <future>
#include <cstdlib>
#include <ctime>

namespace {

const char kHelp[] =
    "Usage: zephyne-cli duplicates [OPTIONS] DIR...\n"
    "Finds files with identical content in the folders and marks one copy of each\n"
    "set to keep. Removes nothing.\n\n"
    "  --json               print the groups as one JSON document\n"
    "  --progress           show progress on standard error even when it is not a terminal\n"
    "  --include-hidden     also scan files and folders whose names begin with \".\"\n"
    "  --follow-symlinks    follow symbolic links to files and folders\n"
    "  --keep newest|oldest|largest\n"
    "                       which copy to keep (default newest)\n\n"
    "Groups come largest files first. Files and folders that could not be read are\n"
    "left out and counted on standard error.\n"
    "Exit status: 0 done, 2 trouble.\n";

// Progress is redrawn at most this often; more would only cost terminal writes.
constexpr qint64 kProgressRedrawMilliseconds = 100;

// A date as the local wall-clock time and its offset from UTC. localtime_r
// reads the time zone once; converting through QDateTime would look at the
// zone file again for every one of thousands of dates.
struct tm localTimeOf(const QDateTime &date)
{
    // A static local is initialised once even when several threads arrive together, as the two
    // JSON threads may, so tzset runs a single time before the first conversion. localtime_r
    // itself need not call it.
    static const bool zoneRead = [] {
        ::tzset();
        return true;
    }();
    Q_UNUSED(zoneRead);
    // Fractions of a second are dropped; the printed dates go no finer than seconds.
    const time_t seconds = time_t(date.toSecsSinceEpoch());
    struct tm local {};
    ::localtime_r(&seconds, &local);
    return local;
}

// ISO 8601 in local time, with the offset always written as +HH:MM.
QString isoDateWithOffset(const QDateTime &date)
{
    const struct tm local = localTimeOf(date);
    // The sign is taken off first, so that quotient and remainder are both positive: an offset of
    // -12600 seconds gives 210 minutes and prints as -03:30.
    const long offsetMinutes = std::labs(local.tm_gmtoff) / 60;
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_gmtoff < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return QString::fromLatin1(text);
}

// "2026-01-02 03:04" in local time.
QString shortLocalDate(const QDateTime &date)
{
    const struct tm local = localTimeOf(date);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return QString::fromLatin1(text);
}

// Control characters in a name would break the layout of the listing.
QString printablePath(const QString &path)
{
    QString shown;
    shown.reserve(path.size());
    // The path goes through ZPFileName::escaped first, and control characters still in it are
    // spelled out here. A line feed becomes a backslash and an n; the character 0x1B becomes \x1b,
    // so it does not reach the terminal raw.
    for (const QChar character : ZPFileName::escaped(path)) {
        if (character == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (character == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (character.unicode() < 0x20 || character.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += character;
    }
    return shown;
}

// One status line on standard error: redrawn in place on a terminal,
// one line per report otherwise.
class ProgressLine
{
public:
    // The timer must be started here, as elapsed has no meaning on one that never was.
    ProgressLine() : m_onTerminal(ZPCliOutput::isStandardErrorTerminal()) { m_sinceDrawn.start(); }

    void show(const QString &status, double fraction)
    {
        // The first report and a final one with fraction 1.0 are drawn whatever the time. In
        // between, a report within 100 ms of the last drawing is dropped.
        if (fraction < 1.0 && m_drawnOnce && m_sinceDrawn.elapsed() < kProgressRedrawMilliseconds)
            return;
        m_drawnOnce = true;
        m_sinceDrawn.restart();
        // The number is padded to three places, so the status text does not shift as it grows from
        // "  7%" to "100%".
        const QString line = QStringLiteral("%1%  %2").arg(qRound(fraction * 100), 3).arg(status);
        // The carriage return and ESC[K go to the start of the line and erase it, so a shorter
        // status leaves no remains of a longer one.
        const QByteArray bytes = m_onTerminal ? "\r\x1B[K" + line.toLocal8Bit() : line.toLocal8Bit() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }

    void clear()
    {
        // Without a terminal the lines already written stay as a log, and if nothing was drawn
        // there is nothing to erase.
        if (m_onTerminal && m_drawnOnce)
            std::fputs("\r\x1B[K", stderr);
    }

private:
    bool m_onTerminal;
    bool m_drawnOnce = false;
    QElapsedTimer m_sinceDrawn;
};

void writeStats(ZPJsonWriter &json, const ZPDuplicateScanStats &stats)
{
    json.key("stats");
    json.beginObject();
    json.key("imageGroups"); json.number(stats.imageGroups);
    json.key("imageBytes"); json.number(qint64(stats.imageBytes));
    json.key("videoGroups"); json.number(stats.videoGroups);
    json.key("videoBytes"); json.number(qint64(stats.videoBytes));
    json.key("audioGroups"); json.number(stats.audioGroups);
    json.key("audioBytes"); json.number(qint64(stats.audioBytes));
    json.key("documentGroups"); json.number(stats.documentGroups);
    json.key("documentBytes"); json.number(qint64(stats.documentBytes));
    json.key("archiveGroups"); json.number(stats.archiveGroups);
    json.key("archiveBytes"); json.number(qint64(stats.archiveBytes));
    json.key("otherGroups"); json.number(stats.otherGroups);
    json.key("otherBytes"); json.number(qint64(stats.otherBytes));
    json.endObject();
}

void writeGroup(ZPJsonWriter &json, const ZPDuplicateGroup &group)
{
    json.beginObject();
    json.key("groupKey"); json.string(group.groupKey);
    json.key("displayName"); json.string(group.displayName);
    json.key("category"); json.number(group.category);
    json.key("fileSize"); json.number(qint64(group.fileSize));
    json.key("files");
    json.beginArray();
    for (const ZPDuplicateFile &file : group.files) {
        json.beginObject();
        json.key("path"); json.string(file.path);
        // A path string cannot show such bytes faithfully, so their escaped form is added. The key
        // is missing for other files, and readers must allow for that.
        if (ZPFileName::hasUndecodableBytes(file.path)) {
            json.key("pathBytes"); json.string(ZPFileName::escaped(file.path, true));
        }
        json.key("fileSize"); json.number(qint64(file.fileSize));
        json.key("modifiedDate"); json.string(isoDateWithOffset(file.modifiedDate));
        json.key("sha256"); json.string(file.sha256);
        json.key("keep"); json.boolean(file.keep);
        json.key("linkCount"); json.number(qint64(file.linkCount));
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// The groups from first to last as a JSON array.
QByteArray groupArrayJson(const QList<ZPDuplicateGroup> &groups, qsizetype first, qsizetype last)
{
    // The group at index last is left out, so two calls that share a boundary repeat none. An
    // empty range gives [].
    QByteArray out;
    ZPJsonWriter json(out);
    json.beginArray();
    for (qsizetype index = first; index < last; ++index)
        writeGroup(json, groups[index]);
    json.endArray();
    return out;
}

// All groups as one JSON array, its two halves written on two threads: for
// tens of thousands of files writing the document takes a good part of the
// time the scan took.
QByteArray groupsJson(const QList<ZPDuplicateGroup> &groups)
{
    // Five groups split into 0 to 1 and 2 to 4. With a single group half is 0, and the second part
    // holds it.
    const qsizetype half = groups.size() / 2;
    // The thread reads groups by reference. get below waits for it before the function returns,
    // and neither thread changes the list.
    std::future<QByteArray> firstHalf =
        std::async(std::launch::async, [&groups, half] { return groupArrayJson(groups, 0, half); });
    const QByteArray secondHalf = groupArrayJson(groups, half, groups.size());
    QByteArray all = firstHalf.get();
    // With no group or one, the first part is [] and joining it would leave a stray comma.
    if (half == 0)
        return secondHalf;
    if (half == groups.size())
        return all;
    // Drops the closing bracket of the first array and the opening one of the second: [A,B] and
    // [C,D] become [A,B,C,D]. Both parts hold at least one group here, so the comma has a
    // neighbour on each side.
    all.chop(1);
    all.append(',');
    all.append(QByteArrayView(secondHalf).sliced(1));
    return all;
}

QByteArray jsonOf(const QList<ZPDuplicateGroup> &groups, const QList<ZPUnreadablePath> &unreadable)
{
    QByteArray out;
    ZPJsonWriter json(out);
    json.beginObject();
    json.key("groups");
    // This is finished JSON, so it goes in as it stands and not as a quoted string.
    json.rawValue(groupsJson(groups));
    json.key("reclaimableBytes"); json.number(qint64(ZPDuplicateEngine::reclaimableBytesInGroups(groups)));
    writeStats(json, ZPDuplicateEngine::statsForGroups(groups));
    ZPCliOutput::writeUnreadableJson(json, unreadable);
    json.endObject();
    out.append('\n');
    return out;
}

// Each group under a heading with its size, the kept copy marked "keep".
QByteArray textOf(const QList<ZPDuplicateGroup> &groups, bool colour)
{
    // Without colour all three are empty, and the same templates print plain text.
    const QString bold = colour ? QStringLiteral("\x1B[1m") : QString();
    const QString green = colour ? QStringLiteral("\x1B[32m") : QString();
    const QString plain = colour ? QStringLiteral("\x1B[0m") : QString();
    QString text;
    qint64 fileCount = 0;
    for (const ZPDuplicateGroup &group : groups) {
        text += QStringLiteral("%1%2 copies of %3, %4 (%5), %6 reclaimable%7\n")
                    .arg(bold).arg(group.files.size()).arg(printablePath(group.displayName))
                    .arg(ZPFormat::formatBytes(group.fileSize), ZPDuplicateEngine::categoryTitle(group.category),
                         ZPFormat::formatBytes(group.reclaimableSize()), plain);
        for (const ZPDuplicateFile &file : group.files) {
            // Both variants fill ten columns, colour codes not counted, so the dates line up.
            // "remove" is advice; no file is touched.
            text += file.keep ? QStringLiteral("  %1keep%2    ").arg(green, plain) : QStringLiteral("  remove  ");
            text += QStringLiteral("%1  %2\n").arg(shortLocalDate(file.modifiedDate),
                                                   printablePath(file.path));
        }
        text += QLatin1Char('\n');
        fileCount += group.files.size();
    }
    text += QStringLiteral("%1 groups, %2 files, %3 reclaimable\n")
                .arg(groups.size()).arg(fileCount).arg(ZPFormat::formatBytes(ZPDuplicateEngine::reclaimableBytesInGroups(groups)));
    return text.toUtf8();
}

} // namespace

int runDuplicatesCommand(const QStringList &words)
{
    // Two flags and no option with a value; at least one operand and, with -1, no upper limit.
    // --keep is read further down through keepStrategy, the scan options through scanOptions.
    const ZPCliArguments::Command command{QStringLiteral("duplicates"), kHelp,
                                          {{QStringLiteral("--json"), QStringLiteral("--progress")}, {}},
                                          1, -1, QStringLiteral("at least one folder, DIR")};
    int exitStatus = 0;
    const std::optional<ZPCliArguments> arguments = ZPCliArguments::forCommand(command, words, &exitStatus);
    if (!arguments)
        return exitStatus;

    QList<QUrl> folders;
    // Every folder is checked before the scan starts, so one bad name ends the run without partial
    // results.
    for (const QString &operand : arguments->operands()) {
        if (!ZPCliOperands::requireFolder(operand))
            return ZPCliOutput::kExitTrouble;
        folders.append(QUrl::fromLocalFile(ZPCliOperands::absolutePath(operand)));
    }

    const bool showsProgress = arguments->hasFlag(QStringLiteral("--progress")) || ZPCliOutput::isStandardErrorTerminal();
    ProgressLine progressLine;
    // Left empty when no progress is wanted. Otherwise it refers to progressLine, which lives
    // until the function ends and so outlasts the scan.
    ZPDuplicateEngine::ProgressBlock progressBlock;
    if (showsProgress)
        progressBlock = [&progressLine](const QString &status, double fraction) { progressLine.show(status, fraction); };

    // A scan allocates a record, a path and a digest for each of many files:
    // one heap reserve in large pages saves most of their page faults (12,000
    // to 1,300 on a scan of 51,000 files).
    ZPLargePages::reserveHeap();
    QList<ZPUnreadablePath> unreadable;
    const ZPDuplicateScanOptions options{arguments->scanOptions(), arguments->keepStrategy()};
    // All folders go into one scan, so copies that lie in different folders can meet in one group.
    const QList<ZPDuplicateGroup> groups = ZPDuplicateEngine::scanURLs(folders, options, progressBlock, nullptr, &unreadable);
    // Must come before the results are written; on a shared terminal they would otherwise begin on
    // the status line.
    progressLine.clear();

    if (arguments->hasFlag(QStringLiteral("--json")))
        ZPCliOutput::writeOut(jsonOf(groups, unreadable));
    else
        ZPCliOutput::writeOut(textOf(groups, ZPCliOutput::shouldColourStandardOutput()));
    // Unreadable paths are named after the results and leave the exit status at 0.
    ZPCliOutput::reportUnreadable(unreadable);
    return ZPCliOutput::kExitSuccess;
}
