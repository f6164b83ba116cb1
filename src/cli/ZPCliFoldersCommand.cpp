/*
 * Compares two folder trees and prints the entries that differ or a JSON document; on request it
 * also copies one-sided items across or merges both trees. Options are first gathered into a
 * Request and checked, so a contradiction or a bad folder ends the run before the walk. The
 * comparison gives one result tree, which the report, the action and the output read in that
 * order. The JSON form walks this tree depth first, growing shared path buffers on the way down
 * and restoring them on the way up. The exit status describes the trees as they were compared,
 * before any copying.
 */
#include "cli/ZPCliArguments.h"
#include "cli/ZPCliCommands.h"
#include "cli/ZPCliGuiApplication.h"
#include "cli/ZPCliOperands.h"
#include "cli/ZPCliOutput.h"
#include "cli/ZPJsonWriter.h"
#include "core/ZPFormat.h"
#include "core/ZPLargePages.h"

#include "foldercompare/ZPFileContentComparer.h"
#include "foldercompare/ZPFileCopier.h"
#include "foldercompare/ZPFileName.h"
#include "foldercompare/ZPFolderCompareEngine.h"


#include <charconv>
#include <optional>
#include <utility>


namespace {

// Progress on a terminal is redrawn once per this many entries: often enough
// to look alive, rarely enough to cost nothing next to the walk.
constexpr qint64 kEntriesPerProgressUpdate = 4096;
// The JSON of a large comparison goes out in pieces of about this size, so
// the document is never held in memory whole.
constexpr qsizetype kJsonFlushBytes = 1 << 20;

const char kHelp[] =
    "Usage: zephyne-cli folders [OPTIONS] LEFT RIGHT\n"
    "Compares two folder trees: entries match by relative path ignoring letter case,\n"
    "two files are identical when their sizes are equal.\n\n"
    "  --json               print the comparison as one JSON document\n"
    "  --report OUT.pdf     also write the comparison as a PDF report\n"
    "  --copy-to-right      then copy every left-only item into RIGHT\n"
    "  --copy-to-left       then copy every right-only item into LEFT\n"
    "  --merge INTO_DIR     then merge both trees into a new folder inside INTO_DIR\n"
    "                       and print its path\n"
    "  --content            also compare files of equal size byte for byte\n"
    "  --include-hidden     include entries whose names begin with \".\"\n"
    "  --follow-symlinks    compare what symbolic links point to\n"
    "  --progress           show progress on standard error\n\n"
    "Prints every entry that differs (a one-sided folder once), then the counts.\n"
    "Folders that cannot be read are named on standard error and not compared.\n"
    "Exit status: 0 the same, 1 different, 2 trouble (a folder could not be read).\n";

const QString kJson = QStringLiteral("--json");
const QString kReport = QStringLiteral("--report");
const QString kCopyToRight = QStringLiteral("--copy-to-right");
const QString kCopyToLeft = QStringLiteral("--copy-to-left");
const QString kMerge = QStringLiteral("--merge");
const QString kProgress = QStringLiteral("--progress");
const QString kContent = QStringLiteral("--content");

// A run performs at most one of these; requestFrom turns down a combination.
enum class Action { None, CopyToRight, CopyToLeft, Merge };

struct Request {
    QString left;
    QString right;
    Action action = Action::None;
    // Absolute, and filled only for Action::Merge.
    QString mergeInto;
    // Empty without --report. It is kept as typed and made absolute when the report is written.
    std::optional<QString> reportPath;
    bool json = false;
    bool progress = false;
    bool content = false;
};

bool hasDifferences(const ZPFolderNode &root)
{
    // Looks at the top level only, and so relies on a folder not being Identical when something
    // below it differs. A root without children has no differences.
    for (const auto &child : root.children) {
        if (child->status != ZPFolderStatus::Identical)
            return true;
    }
    return false;
}

std::optional<Request> requestFrom(const ZPCliArguments &arguments)
{
    Request request;
    request.left = ZPCliOperands::absolutePath(arguments.operands().at(0));
    request.right = ZPCliOperands::absolutePath(arguments.operands().at(1));
    request.json = arguments.hasFlag(kJson);
    request.content = arguments.hasFlag(kContent);
    request.progress = arguments.hasFlag(kProgress) || ZPCliOutput::isStandardErrorTerminal();
    request.reportPath = arguments.value(kReport);
    const std::optional<QString> mergeInto = arguments.value(kMerge);
    // Each requested action adds 1, so --copy-to-right together with --merge gives 2 and is
    // refused before either tree is read.
    const int actions = int(arguments.hasFlag(kCopyToRight)) + int(arguments.hasFlag(kCopyToLeft)) + int(bool(mergeInto));
    if (actions > 1) {
        ZPCliOutput::reportError(QStringLiteral("folders: choose one of --copy-to-right, --copy-to-left and --merge"));
        return std::nullopt;
    }
    if (arguments.hasFlag(kCopyToRight))
        request.action = Action::CopyToRight;
    if (arguments.hasFlag(kCopyToLeft))
        request.action = Action::CopyToLeft;
    if (mergeInto) {
        request.action = Action::Merge;
        request.mergeInto = ZPCliOperands::absolutePath(*mergeInto);
    }
    // Comes after the count of actions, so contradictory options are reported before an unusable
    // folder.
    if (!ZPCliOperands::requireFolder(arguments.operands().at(0))
        || !ZPCliOperands::requireFolder(arguments.operands().at(1)))
        return std::nullopt;
    if (mergeInto && !ZPCliOperands::requireFolder(*mergeInto))
        return std::nullopt;
    return request;
}

ZPFolderCompareEngine::Progress progressReporter(bool shown, qint64 &entries)
{
    // With an empty function nothing is counted either, and runFoldersCommand later finds entries
    // still at 0.
    if (!shown)
        return {};
    return [&entries](const QString &) {
        // Counts in the caller's variable, which must outlive this callback. The line is first
        // drawn at entry 4096 and then at 8192, the carriage return putting each drawing over the
        // last.
        if (++entries % kEntriesPerProgressUpdate == 0)
            std::fprintf(stderr, "\rScanning: %lld entries", static_cast<long long>(entries));
    };
}

// The quoted JSON string of the text, in `out` (emptied first).
void setQuoted(QByteArray &out, QStringView text)
{
    // resize(0) keeps the allocated memory where clear would give it up, so one buffer serves name
    // after name.
    out.resize(0);
    ZPJsonWriter::appendEscaped(out, text);
}

// The paths of the node being written, as the insides of JSON strings,
// grown by a name on the way down and cut back on the way up. Escaping works
// character by character, so a path's escaped form is its parent's joined
// with the escaped name, and each name is escaped once.
struct JsonPaths {
    // Starts out empty, so relative paths begin with a name and not with a slash.
    QByteArray relative;
    QByteArray left;
    QByteArray right;
};

// Moves a path to a node's place on one side and back again: the place a
// node keeps (a followed link's target) replaces the path for the node and
// what lies below it; otherwise the quoted name is joined to it by one "/".
class PathStep
{
public:
    // The quotes around quotedName are cut off before it is joined. From /a and "b" the path
    // becomes /a/b, and the destructor cuts it back to the 2 bytes remembered in m_size.
    PathStep(QByteArray &path, const QString *kept, QByteArrayView quotedName) : m_path(path), m_size(path.size())
    {
        if (kept != nullptr && !kept->isNull()) {
            QByteArray quoted;
            setQuoted(quoted, *kept);
            // The old path is moved aside whole, because cutting to a length cannot bring back a
            // path that was replaced.
            m_saved = std::exchange(m_path, quoted.sliced(1, quoted.size() - 2));
            m_replaced = true;
            return;
        }
        // No slash is added to an empty path or to one that ends in a slash, so the root / gives
        // /b and not //b.
        if (!m_path.isEmpty() && !m_path.endsWith('/'))
            m_path.append('/');
        m_path.append(quotedName.sliced(1, quotedName.size() - 2));
    }
    ~PathStep()
    {
        // Steps on the same path must be undone in the reverse order of their making. As local
        // objects they are, even when an exception leaves the scope.
        if (m_replaced)
            m_path = std::move(m_saved);
        else
            m_path.truncate(m_size);
    }
    PathStep(const PathStep &) = delete;
    PathStep &operator=(const PathStep &) = delete;

private:
    QByteArray &m_path;
    qsizetype m_size;
    QByteArray m_saved;
    bool m_replaced = false;
};

void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    // The longest qint64, the lowest one, takes 20 characters, so 24 suffice and the error code
    // need not be read. to_chars writes no closing zero, hence the length given to append.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

void appendPathOrNull(QByteArray &out, bool isPresent, const QByteArray &path)
{
    // The path is already escaped, so it just gets its quotes. PathStep builds a path for a side
    // where the node is missing too, and isPresent keeps that one out of the output.
    if (isPresent && !path.isEmpty())
        out.append('"').append(path).append('"');
    else
        out.append("null");
}

// The node's JSON object, in the order and form ZPJsonWriter gives.
void setNodeObject(QByteArray &object, const ZPFolderNode &node, const QByteArray &quotedName, const JsonPaths &paths)
{
    // Put together from parts that are escaped already; passing whole paths through the writer as
    // strings would escape them a second time.
    object.resize(0);
    object.append("{\"relativePath\":\"").append(paths.relative).append("\",\"name\":").append(quotedName);
    if (ZPFileName::hasUndecodableBytes(node.name)) {
        object.append(",\"nameBytes\":");
        ZPJsonWriter::appendEscaped(object, ZPFileName::escaped(node.name, true));
    }
    object.append(",\"isDirectory\":").append(node.isDirectory ? "true" : "false");
    object.append(",\"status\":");
    // The status goes out as a number, so the values of ZPFolderStatus are part of the JSON
    // format.
    appendNumber(object, qint64(node.status));
    object.append(",\"leftPath\":");
    appendPathOrNull(object, node.isOnLeft, paths.left);
    object.append(",\"rightPath\":");
    appendPathOrNull(object, node.isOnRight, paths.right);
    object.append(",\"leftSize\":");
    appendNumber(object, qint64(node.leftSize));
    object.append(",\"rightSize\":");
    appendNumber(object, qint64(node.rightSize));
    object.append('}');
}

// Every node below `folder`, each before its children, written straight
// from the tree and sent out in pieces of about kJsonFlushBytes.
class NodeWriter
{
public:
    NodeWriter(ZPJsonWriter &json, QByteArray &out, const ZPFolderNode &root) : m_json(json), m_out(out)
    {
        // Each side starts from the root's own location, escaped and without its quotes, and grows
        // from there.
        setQuoted(m_quoted, root.leftLocation());
        m_paths.left = m_quoted.sliced(1, m_quoted.size() - 2);
        setQuoted(m_quoted, root.rightLocation());
        m_paths.right = m_quoted.sliced(1, m_quoted.size() - 2);
    }

    void writeBelow(const ZPFolderNode &folder)
    {
        // Each depth has its own two buffers, which the siblings in one folder reuse.
        QByteArray quotedName;
        QByteArray quotedRightName;
        for (const auto &child : folder.children) {
            const ZPFolderNode &node = *child;
            const ZPFolderNode::Places *places = node.places();
            setQuoted(quotedName, node.name);
            // Names match regardless of case, so Readme on the left may be README on the right.
            // The right path then takes its own spelling, while relativePath and name keep
            // node.name.
            const bool respelled = places && !places->rightName.isNull();
            if (respelled)
                setQuoted(quotedRightName, places->rightName);
            // The three steps last until the end of this pass of the loop. The recursive call
            // below therefore sees the paths of this node, and the next sibling starts again from
            // those of the parent.
            const PathStep relative(m_paths.relative, nullptr, quotedName);
            const PathStep left(m_paths.left, places ? &places->leftPath : nullptr, quotedName);
            const PathStep right(m_paths.right, places ? &places->rightPath : nullptr,
                                 respelled ? quotedRightName : quotedName);
            setNodeObject(m_object, node, quotedName, m_paths);
            m_json.rawValue(m_object);
            // Tested after a whole node, so a piece may exceed the limit by that node. The buffer
            // is emptied but not replaced, as the writer goes on appending to it.
            if (m_out.size() >= kJsonFlushBytes) {
                ZPCliOutput::writeOut(m_out);
                m_out.resize(0);
            }
            writeBelow(node);
        }
    }

private:
    ZPJsonWriter &m_json;
    QByteArray &m_out;
    JsonPaths m_paths;
    QByteArray m_quoted;
    QByteArray m_object;
};

void writeJson(const Request &request, const ZPFolderCompareResult &result, const QString &mergedFolder)
{
    QByteArray out;
    // The extra 4096 bytes leave room for the node that passes the limit, so the buffer seldom has
    // to grow.
    out.reserve(kJsonFlushBytes + 4096);
    ZPJsonWriter json(out);
    json.beginObject();
    json.key("left"); json.string(request.left);
    json.key("right"); json.string(request.right);
    json.key("totalCount"); json.number(result.totalCount);
    json.key("identicalCount"); json.number(result.identicalCount);
    json.key("differentCount"); json.number(result.differentCount);
    json.key("leftOnlyCount"); json.number(result.leftOnlyCount);
    json.key("rightOnlyCount"); json.number(result.rightOnlyCount);
    json.key("netSizeChange"); json.number(result.netSizeChange);
    // Present only after a merge that succeeded; readers must allow for the missing key.
    if (!mergedFolder.isEmpty()) {
        json.key("mergedFolder"); json.string(mergedFolder);
    }
    if (!result.unreadable.isEmpty())
        ZPCliOutput::writeUnreadableJson(json, result.unreadable);
    json.key("nodes");
    json.beginArray();
    // From here on the buffer may be sent and emptied several times, so out no longer needs to
    // hold the start of the document.
    NodeWriter(json, out, *result.root).writeBelow(*result.root);
    json.endArray();
    json.endObject();
    out.append('\n');
    // Sends what has gathered since the last piece; for a small comparison that is the whole
    // document.
    ZPCliOutput::writeOut(out);
}

QByteArray colouredStatus(ZPFolderStatus status, bool colour)
{
    // Padded before the colour codes go on, because the codes have bytes but take up no columns.
    const QByteArray title = ZPFolderCompareEngine::statusTitle(status).toUtf8().leftJustified(10);
    if (!colour)
        return title;
    // Yellow for different, red for left only and green for the rest. In the listing green means
    // right only, since identical entries are skipped.
    const char *code = status == ZPFolderStatus::Different ? "\033[33m"
                       : status == ZPFolderStatus::LeftOnly ? "\033[31m"
                                                             : "\033[32m";
    return code + title + "\033[0m";
}

QByteArray sizeColumn(const QString &path, bool isDirectory, quint64 size)
{
    // The text is padded first and converted to UTF-8 afterwards: the dash is one character but
    // three bytes, so padding by bytes would shift the column.
    const QString text = path.isEmpty() ? QStringLiteral("—") : isDirectory ? QStringLiteral("folder")
                                                                           : ZPFormat::formatBytes(size);
    return text.rightJustified(9).toUtf8();
}

// Differing entries, a one-sided folder as one line, then the counts.
void appendTextRows(QByteArray &out, const ZPFolderNode &node, bool colour)
{
    for (const auto &child : node.children) {
        if (child->status == ZPFolderStatus::Identical)
            continue;
        const QString path = child->relativePath() + (child->isDirectory ? QStringLiteral("/") : QString());
        out += colouredStatus(child->status, colour) + "  " + sizeColumn(child->leftPath(), child->isDirectory, child->leftSize)
               + "  " + sizeColumn(child->rightPath(), child->isDirectory, child->rightSize) + "  " + ZPFileName::escaped(path).toUtf8() + '\n';
        // Only a folder that is present on both sides is opened further. A one-sided folder stands
        // for everything below it.
        if (child->isDirectory && child->status == ZPFolderStatus::Different)
            appendTextRows(out, *child, colour);
    }
}

QByteArray textOf(const ZPFolderCompareResult &result)
{
    QByteArray out;
    appendTextRows(out, *result.root, ZPCliOutput::shouldColourStandardOutput());
    const qint64 net = result.netSizeChange;
    // Gives the size without its sign, so -5 becomes 5. Subtracting as unsigned also works for the
    // lowest qint64, which has no positive counterpart.
    const QString size = ZPFormat::formatBytes(net >= 0 ? quint64(net) : quint64(0) - quint64(net));
    out += QStringLiteral("%1 items · %2 identical · %3 different · %4 left only · %5 right only · net size %6%7\n")
               .arg(result.totalCount).arg(result.identicalCount).arg(result.differentCount)
               .arg(result.leftOnlyCount).arg(result.rightOnlyCount)
               .arg(net >= 0 ? QStringLiteral("+") : QStringLiteral("-"), size)
               .toUtf8();
    return out;
}

void reportFailure(const QString &fallback, const ZPFolderError &error)
{
    // The engine's own message goes before the fallback, and a reason, where there is one, follows
    // in brackets.
    QString message = error.message.isEmpty() ? fallback : error.message;
    if (!error.reason.isEmpty())
        message += QStringLiteral(" (%1)").arg(error.reason);
    ZPCliOutput::reportError(message);
}

bool writeReport(const Request &request, const ZPFolderCompareResult &result)
{
    ZPCliGuiApplication::ensure();
    ZPFolderError error;
    const QString path = ZPCliOperands::absolutePath(*request.reportPath);
    if (ZPFolderCompareEngine::exportResult(&result, request.left, request.right, QUrl::fromLocalFile(path), &error))
        return true;
    ZPCliOutput::reportPathError(path, error.message + (error.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error.reason)));
    return false;
}

bool copyAcross(const Request &request, const ZPFolderCompareResult &result)
{
    // Serves both directions: to the right it takes the left-only nodes and the right root,
    // otherwise the reverse. Entries that differ but exist on both sides are not passed on, so
    // they are not overwritten.
    const bool toRight = request.action == Action::CopyToRight;
    const auto nodes = ZPFolderCompareEngine::topLevelNodesWithStatus(
        toRight ? ZPFolderStatus::LeftOnly : ZPFolderStatus::RightOnly, result.root.get());
    ZPFolderError error;
    if (ZPFolderCompareEngine::copyNodes(nodes, toRight, toRight ? request.right : request.left, &error))
        return true;
    reportFailure(toRight ? QStringLiteral("Could not copy Left only files to the right folder.")
                          : QStringLiteral("Could not copy Right only files to the left folder."),
                  error);
    return false;
}

// The merged folder is new; when the merge fails it is removed again, so no
// half-merged folder is left behind.
bool merge(const Request &request, const ZPFolderCompareResult &result, QString *mergedFolder)
{
    const QString folder = ZPFolderCompareEngine::uniqueMergedFolderPathInDirectory(request.mergeInto, request.left,
                                                                                    request.right);
    ZPFolderError error;
    // The name is stored on success only; left empty, it tells the output that there is no merged
    // folder to mention.
    if (ZPFolderCompareEngine::exportMergedTree(result.root.get(), QUrl::fromLocalFile(folder), &error)) {
        *mergedFolder = folder;
        return true;
    }
    ZPFileCopier::removeItem(folder);
    reportFailure(QStringLiteral("Could not create the merged folder."), error);
    return false;
}

bool runAction(const Request &request, const ZPFolderCompareResult &result, QString *mergedFolder)
{
    switch (request.action) {
    // Without an action nothing can fail, so this counts as success.
    case Action::None: return true;
    case Action::CopyToRight:
    case Action::CopyToLeft: return copyAcross(request, result);
    case Action::Merge: return merge(request, result, mergedFolder);
    }
    return true;
}

} // namespace

int runFoldersCommand(const QStringList &words)
{
    // Flags come first, then options with a value; exactly two operands are taken. Hidden entries
    // and symbolic links are settled through scanOptions.
    const ZPCliArguments::Command command{
        QStringLiteral("folders"), kHelp,
        {{kJson, kCopyToRight, kCopyToLeft, kProgress, kContent}, {kReport, kMerge}}, 2, 2,
        QStringLiteral("two folders, LEFT and RIGHT")};
    int exitStatus = 0;
    const std::optional<ZPCliArguments> arguments = ZPCliArguments::forCommand(command, words, &exitStatus);
    if (!arguments)
        return exitStatus;
    const std::optional<Request> request = requestFrom(*arguments);
    if (!request)
        return ZPCliOutput::kExitTrouble;

    // A comparison makes a few small allocations per entry, about 650 bytes
    // per entry in all; faulting them in page by page cost more than the
    // comparison itself (29,600 faults for two trees of 100,000 entries).
    ZPLargePages::reserveHeap();
    qint64 entries = 0;
    ZPFolderCompareResult result = ZPFolderCompareEngine::compareLeftURL(
        QUrl::fromLocalFile(request->left), QUrl::fromLocalFile(request->right), arguments->scanOptions(),
        progressReporter(request->progress, entries));
    // Ends the progress line, which was drawn at least once if 4096 entries were reached. Below
    // that nothing was drawn, and no line feed is needed.
    if (entries >= kEntriesPerProgressUpdate)
        std::fputs("\n", stderr);
    ZPCliOutput::reportUnreadable(result.unreadable);
    // Works on the result in place, so it must run before the report, the action and the output
    // read the statuses.
    if (request->content)
        ZPFileContentComparer::compareContents(result);

    // Written before the action, so a report that fails ends the run with nothing copied or
    // merged.
    if (request->reportPath && !writeReport(*request, result))
        return ZPCliOutput::kExitTrouble;
    QString mergedFolder;
    // A failed action does not end the run here: the comparison is still printed, and the exit
    // status becomes 2 afterwards.
    const bool acted = runAction(*request, result, &mergedFolder);
    if (request->json)
        writeJson(*request, result, mergedFolder);
    else
        ZPCliOutput::writeOut(textOf(result) + (mergedFolder.isEmpty() ? QByteArray() : mergedFolder.toUtf8() + '\n'));
    // Like diff -r: a tree that could not be read whole is trouble, whatever
    // the part that could be read says.
    if (!acted || !result.unreadable.isEmpty())
        return ZPCliOutput::kExitTrouble;
    // Judged by the comparison made before the action, so a copy that evens out the two trees
    // still ends with status 1.
    return hasDifferences(*result.root) ? ZPCliOutput::kExitDifferent : ZPCliOutput::kExitSuccess;
}
