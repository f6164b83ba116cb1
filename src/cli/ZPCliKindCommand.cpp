/*
 * Classifies one file and prints the answers as aligned text or as JSON. runKindCommand() parses
 * the words, classification() gathers every answer into one JSON object, and that object is either
 * written as it is or turned into lines by humanText(). Both outputs thus draw on the same values,
 * but the text form shows only the path and the keys listed in kPrintedKeys.
 */
#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliOutput.h"

#include "duplicates/ZPDuplicateEngine.h"
#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char kHelp[] =
    "Usage: zephyne-cli kind [OPTIONS] FILE\n"
    "Prints how a file is classified: document, PDF, HTML, image, audio, video,\n"
    "archive, plain text or other, its media kind name and its duplicate category.\n\n"
    "  --json  print the classification as one JSON document\n\n"
    "Exit status: 0 success, 2 trouble.\n";

// The tests in the order they are printed.
QJsonObject classification(const QString &path)
{
    // The tests take a URL, while the duplicate category is asked for by path.
    const QUrl url = QUrl::fromLocalFile(path);
    QJsonObject object;
    object.insert(QStringLiteral("path"), path);
    object.insert(QStringLiteral("document"), ZPDocumentText::isDocumentURL(url));
    object.insert(QStringLiteral("pdf"), ZPDocumentText::isPDFURL(url));
    object.insert(QStringLiteral("html"), ZPDocumentText::isHTMLURL(url));
    object.insert(QStringLiteral("image"), ZPDocumentText::isImageURL(url));
    object.insert(QStringLiteral("audio"), ZPDocumentText::isAudioURL(url));
    object.insert(QStringLiteral("video"), ZPDocumentText::isVideoURL(url));
    object.insert(QStringLiteral("media"), ZPDocumentText::isMediaURL(url));
    object.insert(QStringLiteral("archive"), ZPArchiveEngine::isArchiveURL(url));
    object.insert(QStringLiteral("plainText"), ZPArchiveEngine::isPlainTextURL(url));
    object.insert(QStringLiteral("other"), ZPArchiveEngine::isOtherFileURL(url));
    object.insert(QStringLiteral("mediaKindName"), ZPDocumentText::mediaKindNameForURL(url));
    // The cast gives QJsonValue an integer type, which humanText() reads back with toInteger().
    object.insert(QStringLiteral("category"), qint64(ZPDuplicateEngine::categoryForPath(path)));
    return object;
}

// QJsonObject keeps its keys sorted by name, so this list, not the order of insertion, sets the
// order of the text lines. Each entry must match a key inserted by classification(): a misspelt
// one would print an empty value, and a new key left out here would appear in the JSON only.
const char *const kPrintedKeys[] = {"document", "pdf",   "html",      "image", "audio",         "video",
                                    "media",    "archive", "plainText", "other", "mediaKindName", "category"};

QByteArray humanText(const QJsonObject &object)
{
    // The path is written apart from the loop, padded by hand to the same 15 columns.
    QByteArray out = "path           " + object.value(QStringLiteral("path")).toString().toUtf8() + '\n';
    for (const char *key : kPrintedKeys) {
        const QJsonValue value = object.value(QLatin1String(key));
        QString shown;
        // The JSON type picks the form: booleans become yes or no, numbers (isDouble() is true for
        // integers too) print as integers, and the rest print as strings.
        if (value.isBool())
            shown = value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
        else if (value.isDouble())
            shown = QString::number(value.toInteger());
        else
            shown = value.toString();
        // The longest key, mediaKindName, has 13 characters and gets two spaces; pdf gets twelve.
        // A key of 15 or more would not be cut but would touch its value.
        out += QByteArray(key).leftJustified(15) + shown.toUtf8() + '\n';
    }
    return out;
}

} // namespace

int runKindCommand(const QStringList &words)
{
    const ZPCliArguments::Command command{QStringLiteral("kind"), kHelp, {{QStringLiteral("--json")}, {}},
                                          1, 1, QStringLiteral("one FILE"), true};
    int exitStatus = 0;
    // When no file comes back, parsing has already decided the run's result and exitStatus carries
    // it.
    const std::optional<ZPCliArguments::SingleFile> file = ZPCliArguments::forFileCommand(command, words, &exitStatus);
    if (!file)
        return exitStatus;

    const QJsonObject object = classification(file->absolutePath);
    if (file->arguments.hasFlag(QStringLiteral("--json")))
        ZPCliOutput::writeJson(QJsonDocument(object));
    else
        ZPCliOutput::writeOut(humanText(object));
    return ZPCliOutput::kExitSuccess;
}
