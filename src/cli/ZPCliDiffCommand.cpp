#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliGuiApplication.h"
#include "cli/ZPCliOperands.h"
#include "cli/ZPCliOutput.h"
#include "cli/ZPJsonWriter.h"
#include "cli/ZPUnifiedDiffWriter.h"

#include "extract/ZPDocumentText.h"
#include "textdiff/ZPDiffEngine.h"

#include <QFile>

#include <future>
#include <optional>

namespace {

const char kHelp[] =
    "Usage: zephyne-cli diff [OPTIONS] LEFT RIGHT\n"
    "Compares the text of two files line by line.\n\n"
    "  --json               print the comparison as one JSON document\n"
    "  --ignore-whitespace  lines that differ only in white space are the same\n"
    "  --ignore-case        lines that differ only in letter case are the same\n"
    "  --report OUT.pdf     also write the comparison as a PDF report\n\n"
    "Prints the differences in the unified style (nothing when the files are the same).\n"
    "Exit status: 0 the same, 1 different, 2 trouble.\n";

struct SideText {
    QString path;
    std::optional<QString> kind;
    std::optional<QString> text;  // none: the file has no text (binary)
};

struct SideLines {
    SideText side;
    QStringList lines;
};

// The text of a file as comparisons see it: a document's extracted text, a
// text file decoded; none for media, archives and binary data.
SideText readSide(const QString &path)
{
    SideText side{ZPCliOperands::absolutePath(path), std::nullopt, std::nullopt};
    QString kind;
    side.text = ZPDocumentText::plainTextFromURL(QUrl::fromLocalFile(side.path), &kind);
    if (!kind.isEmpty())
        side.kind = kind;
    return side;
}

// The lines take over the text's buffer; the text itself is not kept.
SideLines readLines(const QString &path)
{
    SideLines result{readSide(path), {}};
    if (result.side.text)
        result.lines = ZPDiffEngine::splitLines(std::move(*result.side.text));
    return result;
}

bool haveSameBytes(const QString &leftPath, const QString &rightPath)
{
    QFile left(leftPath);
    QFile right(rightPath);
    if (!left.open(QIODevice::ReadOnly) || !right.open(QIODevice::ReadOnly) || left.size() != right.size())
        return false;
    constexpr qint64 kChunkBytes = 1 << 20;
    while (!left.atEnd()) {
        if (left.read(kChunkBytes) != right.read(kChunkBytes))
            return false;
    }
    return true;
}

void writeSide(ZPJsonWriter &json, const char *name, const SideText &side)
{
    json.key(name);
    json.beginObject();
    json.key("path");
    json.string(side.path);
    json.key("kind");
    json.nullableString(side.kind);
    json.endObject();
}

QByteArray jsonOf(const SideText &left, const SideText &right, const ZPDiffResult &result)
{
    QByteArray out;
    out.reserve(64 + result.rows.size() * 80);
    ZPJsonWriter json(out);
    json.beginObject();
    writeSide(json, "left", left);
    writeSide(json, "right", right);
    json.key("binary"); json.boolean(result.binary);
    json.key("identical"); json.boolean(result.identical);
    json.key("sameCount"); json.number(result.sameCount);
    json.key("addedCount"); json.number(result.addedCount);
    json.key("removedCount"); json.number(result.removedCount);
    json.key("modifiedCount"); json.number(result.modifiedCount);
    json.key("rows");
    json.beginArray();
    for (const ZPDiffRow &row : result.rows) {
        json.beginObject();
        json.key("kind"); json.number(row.kind);
        json.key("leftNumber"); json.number(row.leftNumber);
        json.key("rightNumber"); json.number(row.rightNumber);
        json.key("leftText"); json.string(row.leftText);
        json.key("rightText"); json.string(row.rightText);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out.append('\n');
    return out;
}

bool writeReport(const QString &reportPath, const SideText &left, const SideText &right, const ZPDiffResult &result)
{
    ZPCliGuiApplication::ensure();
    const QString path = ZPCliOperands::absolutePath(reportPath);
    QString error;
    if (ZPDiffEngine::exportResult(&result, left.path, right.path, QUrl::fromLocalFile(path), &error))
        return true;
    ZPCliOutput::reportPathError(path, error);
    return false;
}

int exitStatusOf(const SideText &left, const SideText &right, const ZPDiffResult &result)
{
    if (result.binary)
        return haveSameBytes(left.path, right.path) ? ZPCliOutput::kExitSuccess : ZPCliOutput::kExitDifferent;
    return result.identical ? ZPCliOutput::kExitSuccess : ZPCliOutput::kExitDifferent;
}

} // namespace

int runDiffCommand(const QStringList &words)
{
    const ZPCliArguments::Command command{QStringLiteral("diff"), kHelp, {{QStringLiteral("--json")}, {QStringLiteral("--report")}},
                                          2, 2, QStringLiteral("two files, LEFT and RIGHT")};
    int exitStatus = 0;
    const std::optional<ZPCliArguments> arguments = ZPCliArguments::forCommand(command, words, &exitStatus);
    if (!arguments)
        return exitStatus;

    const QString &leftPath = arguments->operands().at(0);
    const QString &rightPath = arguments->operands().at(1);
    if (!ZPCliOperands::requireReadableFile(leftPath) || !ZPCliOperands::requireReadableFile(rightPath))
        return ZPCliOutput::kExitTrouble;

    // Both files are read and split at once, one on a second thread.
    std::future<SideLines> leftReading = std::async(std::launch::async, readLines, leftPath);
    const SideLines rightLines = readLines(rightPath);
    const SideLines leftLines = leftReading.get();
    const SideText &left = leftLines.side;
    const SideText &right = rightLines.side;
    const bool binary = !left.text || !right.text;
    const ZPLineOptions options = arguments->lineOptions();
    const ZPDiffResult result = binary ? ZPDiffEngine::compareLeftLines({}, {}, true, options)
                                       : ZPDiffEngine::compareLeftLines(leftLines.lines, rightLines.lines, false, options);

    const std::optional<QString> reportPath = arguments->value(QStringLiteral("--report"));
    if (reportPath && !writeReport(*reportPath, left, right, result))
        return ZPCliOutput::kExitTrouble;
    if (arguments->hasFlag(QStringLiteral("--json"))) {
        ZPCliOutput::writeOut(jsonOf(left, right, result));
    } else if (binary) {
        if (!haveSameBytes(left.path, right.path))
            ZPCliOutput::writeOut(QStringLiteral("Binary files %1 and %2 differ\n").arg(leftPath, rightPath).toUtf8());
    } else {
        ZPUnifiedDiffWriter writer(leftPath, rightPath, ZPCliOutput::shouldColourStandardOutput(),
                                   [](const QByteArray &block) { ZPCliOutput::writeOut(block); });
        writer.write(result);
    }
    return exitStatusOf(left, right, result);
}
