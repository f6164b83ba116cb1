/*
 * Compares two files, or a file and standard input, line by line and prints a patch, a JSON
 * document or, for binary data, a single sentence. Each operand becomes a Side: its text is read
 * and split first, the engine compares the lines, and after that indexBytes ties each line to the
 * bytes it is printed from. The index and the writer hold references into the Side, so both Sides
 * must stay in place until the output is finished. Texts that compare equal may still have unlike
 * bytes; the words for standard error then come from the same rows and line index.
 */
#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliFileBytes.h"
#include "cli/ZPCliGuiApplication.h"
#include "cli/ZPCliOperands.h"
#include "cli/ZPCliOutput.h"
#include "cli/ZPJsonWriter.h"
#include "cli/ZPUnifiedDiffWriter.h"
#include "clifront/ZPPatchFormat.h"

#include "extract/ZPDocumentText.h"
#include "extract/ZPFileContent.h"
#include "textdiff/ZPDiffEngine.h"
#include "textdiff/ZPLineBytes.h"

#include <QFile>

#include <sys/stat.h>

#include <ctime>
#include <future>
#include <memory>
#include <optional>

namespace {

const char kHelp[] =
    "Usage: zephyne-cli diff [OPTIONS] LEFT RIGHT\n"
    "Compares the text of two files line by line; - reads standard input.\n\n"
    "  --json               print the comparison as one JSON document\n"
    "  --ignore-whitespace  lines that differ only in white space are the same\n"
    "  --ignore-case        lines that differ only in letter case are the same\n"
    "  --plain              compare every file's own lines, documents too\n"
    "  --color[=WHEN]       colour the differences: auto (on a terminal), always, never\n"
    "  --report OUT.pdf     also write the comparison as a PDF report\n\n"
    "Prints the differences as a patch in the unified style, each line as it is\n"
    "stored, so that patch turns LEFT into RIGHT (nothing when the files are the\n"
    "same). A document's text is marked in the header lines: --- a.html (text of HTML).\n"
    "Files with the same text but other bytes (line ends, byte-order mark, encoding,\n"
    "final line end) are different: standard error says what differs.\n"
    "Exit status: 0 the same, 1 different, 2 trouble.\n";

const QString kStandardInput = QStringLiteral("-");
const QString kColourOption = QStringLiteral("--color");

// One file of the comparison: its text as comparisons see it and, once the
// comparison is made, the bytes its lines are printed from.
struct Side {
    QString operand;                    // as typed
    QString path;                       // absolute; "-" for standard input
    // Empty when the reader gave neither a kind nor a text.
    std::optional<QString> kind;        // what the text reader read: "UTF-8", "HTML", ...
    bool hasText = false;               // false: binary, media or archive
    QStringList lines;
    // Set from the kind in takeText; only then can the stored bytes be cut into the same lines.
    bool isFileText = false;            // the lines are the file's own, decoded from its bytes
    // Decided in indexBytes and false until then. It stays false for a file's own text too when
    // the bytes give another number of lines.
    bool printsFileBytes = false;       // the lines are printed from the file's bytes
    // Kept whole, since a stream cannot be read a second time when its bytes are needed for
    // printing.
    QByteArray inputBytes;              // standard input
    std::unique_ptr<ZPCliFileBytes> file; // the file's bytes, for printing
    QByteArray textBytes;               // the lines as UTF-8, where they are not printed from the file
    ZPLineBytes lineBytes;

    // The stored bytes, not the printed ones. A document has neither a mapped file nor input
    // bytes, so its view is empty.
    QByteArrayView bytes() const { return file ? file->bytes() : QByteArrayView(inputBytes); }
    bool isStandardInput() const { return path == kStandardInput; }
    void releasePages() const
    {
        if (file)
            file->releasePages();
    }
};

bool isPlainDecoding(const QString &kind)
{
    return kind == QLatin1String("UTF-8") || kind == QLatin1String("ISO-8859-1") || kind == QLatin1String("UTF-16");
}

void takeText(Side &side, std::optional<QString> text, const QString &kind)
{
    side.hasText = text.has_value();
    if (!kind.isEmpty())
        side.kind = kind;
    else if (side.hasText)
        side.kind = QStringLiteral("UTF-8");
    // UTF-16 holds zero bytes in every line, which patch programs take for
    // binary data: its lines are printed as text too.
    side.isFileText = side.hasText && side.kind && *side.kind != QLatin1String("UTF-16") && isPlainDecoding(*side.kind);
    if (text)
        side.lines = ZPDiffEngine::splitLines(std::move(*text));
}

// Bytes decoded as a plain file would be: byte-order mark, UTF-8, else ISO-8859-1.
void readPlainBytes(Side &side, QByteArrayView bytes)
{
    QString kind;
    std::optional<QString> text = ZPDocumentText::decodedPlainBytes(bytes, false, &kind);
    if (text)
        text = ZPDocumentText::normalizedPlainText(*text);
    takeText(side, std::move(text), kind);
}

// The text of a file as comparisons see it: a document's extracted text, a
// text file decoded; none for media, archives and binary data. With plain,
// every file is read as a text file.
Side readSide(const QString &operand, bool plain, const QByteArray &standardInput)
{
    Side side;
    side.operand = operand;
    // Standard input is decoded as a plain file with or without --plain, so HTML that is piped in
    // is compared by its own source lines.
    if (operand == kStandardInput) {
        side.path = kStandardInput;
        side.inputBytes = standardInput;
        readPlainBytes(side, side.inputBytes);
        return side;
    }
    side.path = ZPCliOperands::absolutePath(operand);
    if (plain) {
        // This object need only live until the bytes are decoded; indexBytes opens the file anew
        // for printing.
        const ZPFileContent file(side.path);
        readPlainBytes(side, file.bytes());
        return side;
    }
    QString kind;
    // takeText takes kind by reference, so it sees the name this call stores, whatever order the
    // arguments are evaluated in. Passed by value, it could still be the empty string.
    takeText(side, ZPDocumentText::plainTextFromURL(QUrl::fromLocalFile(side.path), &kind), kind);
    return side;
}

QByteArray readStandardInput()
{
    QFile input;
    // Reads to the end of the stream, so one call per run gets everything. A stream that cannot be
    // opened counts as empty input.
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    return input.readAll();
}

// A document's text is printed as UTF-8, one line feed after each line.
QByteArray textAsBytes(const QStringList &lines)
{
    QByteArray bytes;
    // The last line gets a line feed too, whether or not the source ended with one. An empty list
    // gives no bytes.
    for (const QString &line : lines)
        bytes.append(line.toUtf8()).append('\n');
    return bytes;
}

// Maps each line to the bytes it is printed from. A file whose bytes no
// longer cut into the compared lines (changed since it was read, or a lone
// line end that holds no line) is printed from its text instead.
void indexBytes(Side &side)
{
    if (side.isFileText) {
        if (!side.isStandardInput())
            side.file = std::make_unique<ZPCliFileBytes>(side.path);
        // UTF-16 never gets here, as takeText leaves isFileText false for it, so what is not
        // ISO-8859-1 is UTF-8.
        const auto encoding = *side.kind == QLatin1String("ISO-8859-1") ? ZPLineBytes::Encoding::Latin1
                                                                        : ZPLineBytes::Encoding::Utf8;
        // The callback holds the address of this Side, so a Side must not be moved or copied once
        // it is indexed.
        side.lineBytes = ZPLineBytes(side.bytes(), encoding, side.lines.size(), [&side] { side.releasePages(); });
        side.printsFileBytes = side.lineBytes.lineCount() == side.lines.size();
        side.releasePages();
        if (side.printsFileBytes)
            return;
    }
    // Documents and UTF-16 come straight here, other files when the count was off. lineBytes is
    // built anew, so its numbers fit side.lines again.
    side.textBytes = textAsBytes(side.lines);
    side.lineBytes = ZPLineBytes(side.textBytes, ZPLineBytes::Encoding::Utf8);
}

// The file's modification time as GNU diff writes it; standard input's is the time of the pipe or file behind it.
QByteArray timestampOf(const Side &side)
{
    struct stat status {};
    // Descriptor 0 is asked directly, because "-" names nothing in the file system. stat follows a
    // symbolic link, so the time is that of its target.
    const int result = side.isStandardInput() ? ::fstat(0, &status) : ::stat(QFile::encodeName(side.path).constData(), &status);
    // A file that can no longer be looked up gets the current time, so the header still has a
    // date.
    if (result != 0)
        ::clock_gettime(CLOCK_REALTIME, &status.st_mtim);
    return QByteArray::fromStdString(ZPPatchFormat::timestamp(status.st_mtim));
}

ZPUnifiedDiffWriter::Side writerSide(const Side &side)
{
    // An empty kind means that the lines are printed as stored; otherwise the kind is passed on
    // for the header. The writer gets a pointer to lineBytes and a callback on this Side, so the
    // Side must outlive it.
    return {QFile::encodeName(side.operand), side.printsFileBytes ? QString() : side.kind.value_or(QString()),
            timestampOf(side), &side.lineBytes, [&side] { side.releasePages(); }};
}

bool haveSameBytes(const Side &left, const Side &right)
{
    // Standard input has been read already, so this case compares whole buffers, and the content
    // object made from "-" is never looked at. With "-" on both sides the same bytes meet and the
    // answer is yes.
    if (left.isStandardInput() || right.isStandardInput()) {
        const ZPFileContent leftFile(left.path);
        const ZPFileContent rightFile(right.path);
        const QByteArrayView leftBytes = left.isStandardInput() ? QByteArrayView(left.inputBytes) : leftFile.bytes();
        const QByteArrayView rightBytes = right.isStandardInput() ? QByteArrayView(right.inputBytes) : rightFile.bytes();
        return leftBytes == rightBytes;
    }
    QFile leftFile(left.path);
    QFile rightFile(right.path);
    // Sizes are compared first, so files of unlike length need no reading. A file that cannot be
    // opened counts as different.
    if (!leftFile.open(QIODevice::ReadOnly) || !rightFile.open(QIODevice::ReadOnly) || leftFile.size() != rightFile.size())
        return false;
    constexpr qint64 kChunkBytes = 1 << 20;
    // Reads 1 MiB from each side at a time, which keeps memory small for large media. Both sizes
    // are equal here, so the end of the left file serves for both.
    while (!leftFile.atEnd()) {
        if (leftFile.read(kChunkBytes) != rightFile.read(kChunkBytes))
            return false;
    }
    return true;
}

QString lineEndName(QByteArrayView end)
{
    // CRLF is tested whole, before the single characters. At the bottom, an end that starts with
    // CR but is neither CR nor CRLF must be a CR followed by another separator.
    if (end == "\r\n")
        return QStringLiteral("CRLF");
    if (end == "\n")
        return QStringLiteral("LF");
    if (end == "\r")
        return QStringLiteral("CR");
    if (end.isEmpty())
        return QStringLiteral("none");
    return end.startsWith('\r') ? QStringLiteral("CR and a line separator") : QStringLiteral("a line separator");
}

// Whether two lines of a row hold other bytes before their line ends.
bool haveUnlikeCharacters(const Side &left, const Side &right, const ZPDiffResult &result)
{
    const auto content = [](const Side &side, qint64 number) {
        QByteArrayView line = side.lineBytes.lineWithEnd(number - 1);
        line.chop(side.lineBytes.lineEnd(number - 1).size());
        return number == 1 && line.startsWith("\xEF\xBB\xBF") ? line.sliced(3) : line;
    };
    return std::any_of(result.rows.cbegin(), result.rows.cend(), [&](const ZPDiffRow &row) {
        return content(left, row.leftNumber) != content(right, row.rightNumber);
    });
}

// What makes the bytes of two files with the same text differ, in words:
// "line ends (CRLF against LF) and final line end".
QString byteDifferenceOf(const Side &left, const Side &right, const ZPDiffResult &result)
{
    // Called only for two plain files whose text compared equal, so both kinds are set and each
    // row has a line on both sides. Example: lines a and b, both ended by CRLF on the left, but a
    // ended by LF and b by nothing on the right. Row 1 gives the line ends part, the last row the
    // final line end part.
    QStringList parts;
    const auto hasMark = [](const Side &side) { return side.bytes().startsWith("\xEF\xBB\xBF"); };
    if (hasMark(left) != hasMark(right))
        parts.append(QStringLiteral("byte-order mark (%1 has one)").arg(hasMark(left) ? left.operand : right.operand));
    // One text can come from two encodings: é is one byte in ISO-8859-1 and two in UTF-8.
    if (left.kind != right.kind)
        parts.append(QStringLiteral("encoding (%1 against %2)").arg(*left.kind, *right.kind));
    const qsizetype rowCount = result.rows.size();
    // Stops before the last row, whose line end may be missing and is judged below. The first
    // unlike pair is enough for the message.
    for (qsizetype index = 0; index + 1 < rowCount; ++index) {
        const QByteArrayView leftEnd = left.lineBytes.lineEnd(result.rows[index].leftNumber - 1);
        const QByteArrayView rightEnd = right.lineBytes.lineEnd(result.rows[index].rightNumber - 1);
        if (leftEnd != rightEnd) {
            parts.append(QStringLiteral("line ends (%1 against %2)").arg(lineEndName(leftEnd), lineEndName(rightEnd)));
            break;
        }
    }
    if (rowCount > 0) {
        const QByteArrayView leftEnd = left.lineBytes.lineEnd(result.rows.last().leftNumber - 1);
        const QByteArrayView rightEnd = right.lineBytes.lineEnd(result.rows.last().rightNumber - 1);
        // A line end missing on one side is a part of its own. Two ends of different kinds are
        // named here for files of one line, for example, where the loop above has no row to look
        // at.
        if (leftEnd.isEmpty() != rightEnd.isEmpty())
            parts.append(QStringLiteral("final line end (%1 has none)").arg(leftEnd.isEmpty() ? left.operand : right.operand));
        else if (leftEnd != rightEnd && parts.isEmpty())
            parts.append(QStringLiteral("line ends (%1 against %2)").arg(lineEndName(leftEnd), lineEndName(rightEnd)));
    } else if (parts.isEmpty() && left.bytes().isEmpty() != right.bytes().isEmpty()) {
        // Without rows neither file holds a line, yet the bytes differ: one is empty and the other
        // is not.
        parts.append(QStringLiteral("a lone line end (%1 is empty)").arg(left.bytes().isEmpty() ? left.operand : right.operand));
    }
    // With unlike encodings the same character has other bytes on each side, so characters are
    // compared only when the kinds match.
    if (left.kind == right.kind && haveUnlikeCharacters(left, right, result))
        parts.append(QStringLiteral("characters that compare alike (such as no-break spaces and spaces)"));
    if (parts.isEmpty())
        parts.append(QStringLiteral("bytes"));
    // The last part is joined with "and", earlier ones with commas: three parts read "A, B and C",
    // and a single part stands alone.
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void writeSide(ZPJsonWriter &json, const char *name, const Side &side)
{
    json.key(name);
    json.beginObject();
    json.key("path");
    json.string(side.path);
    json.key("kind");
    json.nullableString(side.kind);
    json.endObject();
}

QByteArray jsonOf(const Side &left, const Side &right, const ZPDiffResult &result)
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

bool writeReport(const QString &reportPath, const Side &left, const Side &right, const ZPDiffResult &result)
{
    // The application object must exist before the PDF is drawn. It is made here, so this command
    // does without it unless a report is wanted.
    ZPCliGuiApplication::ensure();
    const QString path = ZPCliOperands::absolutePath(reportPath);
    QString error;
    if (ZPDiffEngine::exportResult(&result, left.path, right.path, QUrl::fromLocalFile(path), &error))
        return true;
    ZPCliOutput::reportPathError(path, error);
    return false;
}

// --color alone means auto, as it does for diff.
std::optional<bool> colourChoice(const ZPCliArguments &arguments)
{
    // An absent option and a bare --color both end as the empty string. An unknown word gives no
    // value at all, which the caller turns into exit status 2.
    const QString when = arguments.value(kColourOption).value_or(QString());
    if (when.isEmpty() || when == QLatin1String("auto"))
        return ZPCliOutput::shouldColourStandardOutput();
    if (when == QLatin1String("always"))
        return true;
    if (when == QLatin1String("never"))
        return false;
    ZPCliOutput::reportError(QStringLiteral("diff: --color takes auto, always or never, not \"%1\"").arg(when));
    return std::nullopt;
}

bool requireReadable(const QString &operand)
{
    return operand == kStandardInput || ZPCliOperands::requireReadableFile(operand);
}

} // namespace

int runDiffCommand(const QStringList &words)
{
    // The lists hold flags, options with a value and options whose value may be left out; 2, 2 are
    // the fewest and the most operands. The two ignore options are read further down through
    // lineOptions.
    const ZPCliArguments::Command command{QStringLiteral("diff"), kHelp,
                                          {{QStringLiteral("--json"), QStringLiteral("--plain")},
                                           {QStringLiteral("--report")},
                                           {kColourOption}},
                                          2, 2, QStringLiteral("two files, LEFT and RIGHT")};
    int exitStatus = 0;
    const std::optional<ZPCliArguments> arguments = ZPCliArguments::forCommand(command, words, &exitStatus);
    if (!arguments)
        return exitStatus;
    // Checked before either file is read, so a wrong word for --color fails at once, even with
    // --json.
    const std::optional<bool> useColour = colourChoice(*arguments);
    if (!useColour)
        return ZPCliOutput::kExitTrouble;

    const QString &leftOperand = arguments->operands().at(0);
    const QString &rightOperand = arguments->operands().at(1);
    if (!requireReadable(leftOperand) || !requireReadable(rightOperand))
        return ZPCliOutput::kExitTrouble;

    const bool plain = arguments->hasFlag(QStringLiteral("--plain"));
    // Read once, before the second thread starts, because the stream can be consumed only once.
    // With "-" on both sides, both get this same buffer.
    const QByteArray standardInput =
        leftOperand == kStandardInput || rightOperand == kStandardInput ? readStandardInput() : QByteArray();
    // Both files are read and split at once, one on a second thread.
    std::future<Side> leftReading = std::async(std::launch::async, readSide, leftOperand, plain, standardInput);
    // This thread reads the right file while the other reads the left. get waits for that thread
    // and passes on an exception it threw, so both Sides are complete afterwards.
    Side right = readSide(rightOperand, plain, standardInput);
    Side left = leftReading.get();
    const bool binary = !left.hasText || !right.hasText;
    const ZPLineOptions options = arguments->lineOptions();
    // For binary data the engine gets empty lists and a true flag, which gives a result for the
    // report and the JSON. The bytes themselves are compared later by haveSameBytes.
    const ZPDiffResult result = binary ? ZPDiffEngine::compareLeftLines({}, {}, true, options)
                                       : ZPDiffEngine::compareLeftLines(left.lines, right.lines, false, options);

    // The report comes before the printed output, so a report that cannot be written ends the run
    // without printing the comparison.
    const std::optional<QString> reportPath = arguments->value(QStringLiteral("--report"));
    if (reportPath && !writeReport(*reportPath, left, right, result))
        return ZPCliOutput::kExitTrouble;

    if (binary) {
        const bool same = haveSameBytes(left, right);
        if (arguments->hasFlag(QStringLiteral("--json")))
            ZPCliOutput::writeOut(jsonOf(left, right, result));
        else if (!same)
            ZPCliOutput::writeOut(QStringLiteral("Binary files %1 and %2 differ\n").arg(leftOperand, rightOperand).toUtf8());
        return same ? ZPCliOutput::kExitSuccess : ZPCliOutput::kExitDifferent;
    }

    // Stored bytes count only where both sides are the files' own lines and
    // no ignore option makes lines that differ the same.
    indexBytes(left);
    indexBytes(right);
    const bool byteExact = !options.ignoreWhitespace && !options.ignoreCase && left.isFileText && right.isFileText;
    // Bytes are compared only when the text came out the same, since otherwise the files differ
    // anyway.
    const bool bytesDiffer = result.identical && byteExact && left.bytes() != right.bytes();
    // Comparing the bytes may have brought both files into memory whole; printing fetches again
    // just the pages it needs.
    left.releasePages();
    right.releasePages();
    if (arguments->hasFlag(QStringLiteral("--json"))) {
        ZPCliOutput::writeOut(jsonOf(left, right, result));
    } else {
        // Byte-exact output also needs printsFileBytes on both sides, as indexBytes may have
        // fallen back to the text. Each block goes to standard output when the writer hands it
        // over, so the patch is not gathered here.
        ZPUnifiedDiffWriter writer(writerSide(left), writerSide(right),
                                   byteExact && left.printsFileBytes && right.printsFileBytes, *useColour,
                                   [](const QByteArray &block) { ZPCliOutput::writeOut(block); });
        writer.write(result);
    }
    if (bytesDiffer) {
        // Goes to standard error, so the patch or JSON on standard output stays whole. The status
        // becomes 1 although result.identical is true.
        ZPCliOutput::reportError(QStringLiteral("%1 and %2 have the same text but differ in %3")
                                     .arg(leftOperand, rightOperand, byteDifferenceOf(left, right, result)));
        return ZPCliOutput::kExitDifferent;
    }
    return result.identical ? ZPCliOutput::kExitSuccess : ZPCliOutput::kExitDifferent;
}
