/*
 * Runs the `meta` subcommand: parses the words, checks the one path, gathers the facts, the
 * attribute rows and the media rows, and prints them as aligned text or as one JSON document. Both
 * renderers take the same three inputs, so the output form is chosen last. The path and digest
 * checks come before the report is written, so when either fails no partial report reaches
 * standard output.
 */
#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliOperands.h"
#include "cli/ZPCliOutput.h"
#include "cli/ZPJsonWriter.h"

#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"
#include "extract/ZPMediaMetadata.h"
#include "extract/ZPFileMeta.h"

#include <QFileInfo>

#include <cstdlib>

namespace {

const char kHelp[] =
    "Usage: zephyne-cli meta [OPTIONS] FILE\n"
    "Prints the facts of a file (size, dates, encoding or kind, lines, digest) and\n"
    "its file-system attributes; for images, audio and video also its media metadata.\n\n"
    "  --hash        compute the SHA-256 digest of the file's bytes\n"
    "  --text-stats  read the text to report its encoding or kind and line count\n"
    "  --json        print the facts as one JSON document\n\n"
    "Exit status: 0 success, 2 trouble.\n";

// "2026-01-02T03:04:05+01:00": local time with its offset, "+00:00" for UTC.
std::optional<QString> isoDate(const std::optional<QDateTime> &date)
{
    if (!date)
        return std::nullopt;
    // The offset is read from the converted value, so it is the one in force on that date,
    // daylight saving included, not today's.
    const QDateTime local = date->toLocalTime();
    // offsetFromUtc counts seconds: -12600 becomes -210 minutes, printed as "-03:30". The sign is
    // taken off first because division and remainder of a negative number would each carry their
    // own minus.
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const QChar sign = offsetMinutes < 0 ? u'-' : u'+';
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
           + QStringLiteral("%1%2:%3")
                 .arg(sign)
                 .arg(std::abs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                 .arg(std::abs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'));
}

// Rows become objects in an array, not keys of one object, so their order and any repeated label
// survive. An empty list is written as [].
void writeRows(ZPJsonWriter &json, const QList<ZPFileAttributeRow> &rows)
{
    json.beginArray();
    for (const ZPFileAttributeRow &row : rows) {
        json.beginObject();
        json.key("label"); json.string(row.label);
        json.key("value"); json.string(row.value);
        json.endObject();
    }
    json.endArray();
}

// Absent dates and an absent digest are written as null instead of being left out, so the set of
// keys is the same for each file.
QByteArray jsonOf(const ZPFileMeta &meta, const QList<ZPFileAttributeRow> &attributes,
                  const QList<ZPFileAttributeRow> &media)
{
    QByteArray out;
    // The writer keeps a reference to `out` and appends to it directly, so the buffer has to be
    // declared before it.
    ZPJsonWriter json(out);
    json.beginObject();
    json.key("path"); json.string(meta.path);
    json.key("displayName"); json.string(meta.displayName);
    json.key("fileSize"); json.number(qint64(meta.fileSize));
    json.key("modifiedDate"); json.nullableString(isoDate(meta.modifiedDate));
    json.key("createdDate"); json.nullableString(isoDate(meta.createdDate));
    json.key("isDirectory"); json.boolean(meta.isDirectory);
    json.key("encodingName"); json.string(meta.encodingName);
    json.key("lineCount"); json.number(meta.lineCount);
    json.key("isBinary"); json.boolean(meta.isBinary);
    json.key("sha256"); json.nullableString(meta.sha256);
    json.key("attributes");
    writeRows(json, attributes);
    json.key("media");
    writeRows(json, media);
    json.endObject();
    out.append('\n');
    return out;
}

// The first loop finds the longest label, the second pads each label to that width plus two
// blanks. With "Lines" and "Encoding" the width is 8, so both values start after 10 characters.
QString alignedRows(const QList<ZPFileAttributeRow> &rows)
{
    qsizetype width = 0;
    for (const ZPFileAttributeRow &row : rows)
        width = std::max(width, row.label.size());
    QString out;
    for (const ZPFileAttributeRow &row : rows)
        out += row.label.leftJustified(width + 2) + row.value + u'\n';
    return out;
}

// The facts and attributes, then the media rows after a blank line.
QByteArray humanText(const ZPFileMeta &meta, const QList<ZPFileAttributeRow> &attributes,
                     const QList<ZPFileAttributeRow> &media)
{
    // An absent digest shows as a dash here, where the JSON has null.
    QList<ZPFileAttributeRow> rows = {
        {QStringLiteral("Encoding"), meta.encodingName},
        {QStringLiteral("Lines"), QString::number(meta.lineCount)},
        {QStringLiteral("Binary"), meta.isBinary ? QStringLiteral("Yes") : QStringLiteral("No")},
        {QStringLiteral("SHA-256"), meta.sha256.value_or(QStringLiteral("\u2014"))},
    };
    // Joined into one list before aligning, so attributes and facts share one column; the media
    // rows are aligned on their own.
    QString out = alignedRows(attributes + rows);
    if (!media.isEmpty())
        out += u'\n' + alignedRows(media);
    return out.toUtf8();
}

// Folders pass at once because requireReadableFile refuses them. Everything else, a missing path
// included, goes to that check, which prints the reason.
bool requireExisting(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    return ZPCliOperands::requireReadableFile(path);
}

} // namespace

int runMetaCommand(const QStringList &words)
{
    const ZPCliArguments::Command command{
        QStringLiteral("meta"), kHelp,
        {{QStringLiteral("--json"), QStringLiteral("--hash"), QStringLiteral("--text-stats")}, {}},
        1, 1, QStringLiteral("one FILE")};
    int exitStatus = 0;
    const std::optional<ZPCliArguments> arguments = ZPCliArguments::forCommand(command, words, &exitStatus);
    // Without arguments there is nothing to run, and the status the parser stored is passed on
    // unchanged.
    if (!arguments)
        return exitStatus;
    const QString &operand = arguments->operands().at(0);
    if (!requireExisting(operand))
        return ZPCliOutput::kExitTrouble;

    // Made absolute so the URL does not depend on the working directory; messages keep the operand
    // as it was typed.
    const QUrl url = QUrl::fromLocalFile(ZPCliOperands::absolutePath(operand));
    const bool wantsHash = arguments->hasFlag(QStringLiteral("--hash"));
    const ZPFileMeta meta =
        ZPFileMeta::metaForURL(url, wantsHash, arguments->hasFlag(QStringLiteral("--text-stats")));
    // A digest that was asked for but is missing ends the run, so a script never gets a successful
    // report without it. A folder has no digest and is let through.
    if (wantsHash && !meta.isDirectory && !meta.sha256) {
        ZPCliOutput::reportPathError(operand, QStringLiteral("could not be read to the end for its digest"));
        return ZPCliOutput::kExitTrouble;
    }
    const QList<ZPFileAttributeRow> attributes = ZPArchiveEngine::attributeRowsForURL(url);
    // Other files get an empty list: no media block in the text, [] in the JSON.
    const QList<ZPFileAttributeRow> media =
        ZPDocumentText::isMediaURL(url) ? ZPMediaMetadata::rowsForURL(url, &meta) : QList<ZPFileAttributeRow>();
    if (arguments->hasFlag(QStringLiteral("--json")))
        ZPCliOutput::writeOut(jsonOf(meta, attributes, media));
    else
        ZPCliOutput::writeOut(humanText(meta, attributes, media));
    return ZPCliOutput::kExitSuccess;
}
