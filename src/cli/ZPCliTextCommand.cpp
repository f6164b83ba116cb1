/*
 * Runs the `text` subcommand: resolves the one file, extracts its text and prints it plain or as
 * JSON. Extraction yields the text, a kind and a problem. Missing text alone is not a failure: the
 * exit status follows the problem, which is looked at after the output has been written.
 */
#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliOutput.h"
#include "cli/ZPJsonWriter.h"

#include "extract/ZPDocumentText.h"

namespace {

const char kHelp[] =
    "Usage: zephyne-cli text [OPTIONS] FILE\n"
    "Prints the plain text of a file as comparisons see it: the text of a document\n"
    "(PDF, Word, OpenDocument, EPUB, RTF, HTML, web archive) or of a text file.\n\n"
    "  --json  print {\"path\", \"kind\", \"text\"} as one JSON document\n\n"
    "Media, archives and binary files have no text.\n"
    "Exit status: 0 success, 2 trouble.\n";

QByteArray jsonOf(const QString &path, const QString &kind, const std::optional<QString> &text)
{
    QByteArray out;
    // An estimate that saves regrowth: 64 bytes for the frame and two for each UTF-16 unit. Longer
    // paths, wider characters or many escapes just make the buffer grow.
    out.reserve(64 + (text ? text->size() * 2 : 0));
    ZPJsonWriter json(out);
    json.beginObject();
    json.key("path");
    json.string(path);
    json.key("kind");
    // An empty kind means none is known and becomes null. The explicit optional gives both
    // branches of the conditional a common type.
    json.nullableString(kind.isEmpty() ? std::nullopt : std::optional<QString>(kind));
    json.key("text");
    json.nullableString(text);
    json.endObject();
    out.append('\n');
    return out;
}

QByteArray humanText(const QString &kind, const std::optional<QString> &text)
{
    // No text and empty text differ: the first prints this note, the second prints nothing at all.
    if (!text)
        return QStringLiteral("(no text: %1)\n").arg(kind.isEmpty() ? QStringLiteral("binary data") : kind).toUtf8();
    QByteArray out = text->toUtf8();
    // Ends the last line so that whatever the terminal shows next starts on a line of its own.
    if (!out.isEmpty() && !out.endsWith('\n'))
        out.append('\n');
    return out;
}

} // namespace

int runTextCommand(const QStringList &words)
{
    const ZPCliArguments::Command command{QStringLiteral("text"), kHelp, {{QStringLiteral("--json")}, {}},
                                          1, 1, QStringLiteral("one FILE"), true};
    int exitStatus = 0;
    const std::optional<ZPCliArguments::SingleFile> file = ZPCliArguments::forFileCommand(command, words, &exitStatus);
    if (!file)
        return exitStatus;

    const QString &path = file->absolutePath;
    QString kind;
    QString problem;
    const std::optional<QString> text = ZPDocumentText::plainTextFromURL(QUrl::fromLocalFile(path), &kind, &problem);
    if (file->arguments.hasFlag(QStringLiteral("--json")))
        ZPCliOutput::writeOut(jsonOf(path, kind, text));
    else
        ZPCliOutput::writeOut(humanText(kind, text));
    // Reported after the write, so the text or JSON still reaches the user before the message and
    // the trouble status.
    if (!problem.isEmpty()) {
        ZPCliOutput::reportError(path + QStringLiteral(": ") + problem);
        return ZPCliOutput::kExitTrouble;
    }
    return ZPCliOutput::kExitSuccess;
}
