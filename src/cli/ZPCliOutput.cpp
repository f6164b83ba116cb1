/*
 * Sends results to standard output and messages to standard error. The message methods all end in
 * writeError, which flushes standard output first so that the two streams keep their order on a
 * shared terminal. Paths in path errors are escaped for reading by displayPath, while the JSON
 * member receives them as stored and leaves escaping to the writer.
 */
#include "cli/ZPCliOutput.h"

#include "clifront/ZPPatchFormat.h"

#include "cli/ZPJsonWriter.h"

#include "foldercompare/ZPFileName.h"

#include <QDir>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Unreadable paths named one by one on standard error before their count.
constexpr qsizetype kNamedUnreadableLimit = 10;

QString countOf(qsizetype count, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

} // namespace

bool ZPCliOutput::isStandardOutputTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

bool ZPCliOutput::isStandardErrorTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

bool ZPCliOutput::shouldColourStandardOutput()
{
    return ZPPatchFormat::coloursStandardOutput();
}

void ZPCliOutput::writeOut(const QByteArray &bytes)
{
    // The length is passed explicitly, so zero bytes in the data are written too. The bytes may
    // stay in the stdio buffer until a flush or a normal exit.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void ZPCliOutput::writeJson(const QJsonDocument &document)
{
    QByteArray bytes = document.toJson(QJsonDocument::Compact);
    bytes.append('\n');
    writeOut(bytes);
}

void ZPCliOutput::reportPathError(const QString &path, const QString &reason)
{
    // Both values go into one arg call, so a "%2" inside the path is printed as it is and not
    // replaced by the reason.
    writeError(QStringLiteral("zephyne-cli: %1: %2").arg(displayPath(path), reason));
}

void ZPCliOutput::reportUnreadable(const QList<ZPUnreadablePath> &unreadable)
{
    if (unreadable.isEmpty())
        return;
    for (qsizetype index = 0; index < std::min(unreadable.size(), kNamedUnreadableLimit); ++index)
        reportPathError(unreadable[index].path, unreadable[index].reason);
    // The summary counts the whole list, not just the named paths: for 12 entries with 3 folders,
    // ten are named and the line begins "9 files and 3 folders".
    const qsizetype folders = std::count_if(unreadable.cbegin(), unreadable.cend(),
                                            [](const ZPUnreadablePath &entry) { return entry.isFolder; });
    const qsizetype files = unreadable.size() - folders;
    QStringList parts;
    // A kind with no entries is dropped from the sentence. The list is not empty here, so at least
    // one part remains.
    if (files > 0)
        parts.append(countOf(files, "file", "files"));
    if (folders > 0)
        parts.append(countOf(folders, "folder", "folders"));
    reportError(QStringLiteral("%1 could not be read and %2 left out")
                    .arg(parts.join(QStringLiteral(" and ")), unreadable.size() == 1 ? "was" : "were"));
}

void ZPCliOutput::reportError(const QString &message)
{
    writeError(QStringLiteral("zephyne-cli: %1").arg(message));
}

void ZPCliOutput::writeError(const QString &line)
{
    // Standard output is buffered; without this flush a message could appear ahead of results
    // written before it.
    std::fflush(stdout);
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QString ZPCliOutput::displayPath(const QString &path)
{
    return ZPFileName::escaped(QDir::toNativeSeparators(path));
}

// Starts with a key, so the caller must have an object open. An empty list still gives the member,
// as [].
void ZPCliOutput::writeUnreadableJson(ZPJsonWriter &json, const QList<ZPUnreadablePath> &unreadable)
{
    json.key("unreadable");
    json.beginArray();
    for (const ZPUnreadablePath &entry : unreadable) {
        json.beginObject();
        json.key("path"); json.string(entry.path);
        json.key("reason"); json.string(entry.reason);
        json.key("isFolder"); json.boolean(entry.isFolder);
        json.endObject();
    }
    json.endArray();
}
