/*
 * Implements the archive subcommand: it checks the command line, asks the archive engine for a
 * listing and prints it as text or JSON. Both formatters build the complete output in memory
 * before anything is written. A failed listing ends in an error message and the trouble status in
 * either format.
 */
#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliOutput.h"
#include "cli/ZPJsonWriter.h"

#include "extract/ZPArchiveEngine.h"

namespace {

const char kHelp[] =
    "Usage: zephyne-cli archive [OPTIONS] FILE\n"
    "Lists the entries of an archive with their uncompressed sizes: ZIP and TAR are\n"
    "read directly, a lone gzip file as the one file it holds, everything else\n"
    "(compressed TAR, 7z, RAR, cpio, ar, ISO, single compressed files) through\n"
    "libarchive.\n\n"
    "  --json  print the listing as one JSON document\n\n"
    "Exit status: 0 success, 2 trouble (nothing could be listed).\n";

QByteArray jsonOf(const QString &path, const ZPArchiveListing &listing)
{
    QByteArray out;
    // A rough size to avoid repeated growth, not a limit: 100 entries reserve 128 + 6400 = 6528
    // bytes.
    out.reserve(128 + listing.entries.size() * 64);
    ZPJsonWriter json(out);
    json.beginObject();
    json.key("path"); json.string(path);
    json.key("success"); json.boolean(listing.success);
    json.key("errorMessage"); json.string(listing.errorMessage);
    json.key("totalBytes"); json.number(qint64(listing.totalBytes));
    json.key("entries");
    json.beginArray();
    for (const ZPArchiveEntry &entry : listing.entries) {
        json.beginObject();
        json.key("name"); json.string(entry.name);
        json.key("fileSize"); json.number(qint64(entry.fileSize));
        json.key("isDirectory"); json.boolean(entry.isDirectory);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out.append('\n');
    return out;
}

QByteArray humanText(const ZPArchiveListing &listing)
{
    QByteArray out;
    qsizetype files = 0;
    for (const ZPArchiveEntry &entry : listing.entries) {
        // Directories show a dash in place of a size, which tells them apart from empty files.
        const QByteArray size = entry.isDirectory ? QByteArray("-") : QByteArray::number(entry.fileSize);
        // The column is 14 wide, so "1234" gets ten leading spaces. A longer number is not cut; it
        // only pushes its name to the right.
        out += size.rightJustified(14) + "  " + entry.name.toUtf8() + '\n';
        files += entry.isDirectory ? 0 : 1;
    }
    // The first count includes directories: two files and one directory give "3 entries, 2 files".
    out += QStringLiteral("%1 entries, %2 files, %3 bytes\n")
               .arg(listing.entries.size())
               .arg(files)
               .arg(listing.totalBytes)
               .toUtf8();
    return out;
}

} // namespace

int runArchiveCommand(const QStringList &words)
{
    // The two ones are the minimum and maximum number of operands, so exactly one FILE is
    // accepted.
    const ZPCliArguments::Command command{QStringLiteral("archive"), kHelp, {{QStringLiteral("--json")}, {}},
                                          1, 1, QStringLiteral("one FILE")};
    int exitStatus = 0;
    const std::optional<ZPCliArguments::SingleFile> file = ZPCliArguments::forFileCommand(command, words, &exitStatus);
    // Help was printed or an error was reported already, and exitStatus holds the matching result.
    if (!file)
        return exitStatus;

    const QString &path = file->absolutePath;
    const ZPArchiveListing listing = ZPArchiveEngine::listingForURL(QUrl::fromLocalFile(path));
    // JSON is written even when the listing failed, so that a reader finds success and
    // errorMessage in the document. The text form prints nothing to the output in that case.
    if (file->arguments.hasFlag(QStringLiteral("--json")))
        ZPCliOutput::writeOut(jsonOf(path, listing));
    else if (listing.success)
        ZPCliOutput::writeOut(humanText(listing));
    if (!listing.success) {
        // The message names the file as the user typed it, while the JSON carries the absolute
        // path.
        ZPCliOutput::reportPathError(file->operand, listing.errorMessage);
        return ZPCliOutput::kExitTrouble;
    }
    return ZPCliOutput::kExitSuccess;
}
