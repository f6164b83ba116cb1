#include "foldercompare/ZPFolderCompareEngine.h"

#include "foldercompare/ZPFileCopier.h"
#include "foldercompare/ZPFileName.h"
#include "foldercompare/ZPFolderReportWriter.h"
#include "foldercompare/ZPFolderWalker.h"
#include "foldercompare/ZPNameOrder.h"
#include "store/ZPAppSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <future>

namespace {

// A relative path as a key that ignores letter case. The hash folds case
// character by character once, when the key is made, so no lower-cased copy
// of each path is needed and lookups do not hash the path again.
struct CaseInsensitiveKey {
    QString text;
    size_t foldedHash = 0;

    explicit CaseInsensitiveKey(const QString &path) : text(path), foldedHash(foldedHashOf(path)) {}

    bool operator==(const CaseInsensitiveKey &other) const
    {
        return foldedHash == other.foldedHash && text.compare(other.text, Qt::CaseInsensitive) == 0;
    }

    static size_t foldedHashOf(const QString &text)
    {
        size_t hash = 0;
        for (qsizetype index = 0; index < text.size(); ++index) {
            char32_t codePoint = text.at(index).unicode();
            if (QChar::isHighSurrogate(codePoint) && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
                ++index;
                codePoint = QChar::surrogateToUcs4(char16_t(codePoint), text.at(index).unicode());
            }
            hash = hash * 31 + QChar::toCaseFolded(codePoint);
        }
        return hash;
    }
};

size_t qHash(const CaseInsensitiveKey &key, size_t seed = 0)
{
    return key.foldedHash ^ seed;
}

// The records of one side grouped by relative path ignoring case. Nearly
// every group has one member, kept in `first`; the rare further members
// (names that differ only in case within one folder) go to `more`.
struct CaseGroups {
    QList<CaseInsensitiveKey> keys;  // one per record, in record order
    QHash<CaseInsensitiveKey, qsizetype> first;
    QHash<CaseInsensitiveKey, QList<qsizetype>> more;

    explicit CaseGroups(const ZPPathRecords &records)
    {
        keys.reserve(records.size());
        first.reserve(records.size());
        for (qsizetype index = 0; index < records.size(); ++index) {
            keys.append(CaseInsensitiveKey(records.at(index).relative));
            const CaseInsensitiveKey &key = keys.last();
            if (!first.contains(key))
                first.insert(key, index);
            else
                more[key].append(index);
        }
    }

    bool isFirstMember(qsizetype index) const { return first.value(keys.at(index), -1) == index; }

    QList<qsizetype> members(const CaseInsensitiveKey &key) const
    {
        QList<qsizetype> found;
        const auto head = first.constFind(key);
        if (head == first.constEnd())
            return found;
        found.append(*head);
        found.append(more.value(key));
        return found;
    }
};

// Creates the node for `relative` (whose last "/" is at `slash`, or -1) below
// the parent and enters it in the lookup.
ZPFolderNode *appendNode(ZPFolderNode &parent, const QString &relative, qsizetype slash,
                         ZPFolderCompareEngine::NodeLookup &lookup)
{
    auto node = std::make_unique<ZPFolderNode>();
    node->relativePath = relative;
    node->name = sharedTail(relative, slash + 1);
    ZPFolderNode *placed = parent.appendChild(std::move(node));
    lookup.insert(relative, placed);
    return placed;
}

using Pair = std::pair<const ZPPathRecord *, const ZPPathRecord *>;

// Pairs the members of one case group: same spelling first, then the rest in
// order of spelling; whatever is left over is one-sided.
QList<Pair> pairMembers(const ZPPathRecords &left, QList<qsizetype> lefts, const ZPPathRecords &right,
                        QList<qsizetype> rights)
{
    QList<Pair> pairs;
    for (qsizetype leftIndex = 0; leftIndex < lefts.size();) {
        const QString &spelling = left.at(lefts.at(leftIndex)).relative;
        const auto same = std::find_if(rights.begin(), rights.end(),
                                       [&](qsizetype index) { return right.at(index).relative == spelling; });
        if (same == rights.end()) {
            ++leftIndex;
            continue;
        }
        pairs.append(Pair(&left.at(lefts.at(leftIndex)), &right.at(*same)));
        rights.erase(same);
        lefts.removeAt(leftIndex);
    }
    const auto bySpelling = [](const ZPPathRecords &records) {
        return [&records](qsizetype a, qsizetype b) { return records.at(a).relative < records.at(b).relative; };
    };
    std::sort(lefts.begin(), lefts.end(), bySpelling(left));
    std::sort(rights.begin(), rights.end(), bySpelling(right));
    for (qsizetype index = 0; index < std::max(lefts.size(), rights.size()); ++index) {
        const ZPPathRecord *leftRecord = index < lefts.size() ? &left.at(lefts.at(index)) : nullptr;
        const ZPPathRecord *rightRecord = index < rights.size() ? &right.at(rights.at(index)) : nullptr;
        pairs.append(Pair(leftRecord, rightRecord));
    }
    return pairs;
}

// Builds the tree and the counts from the matched records.
class TreeBuilder
{
public:
    explicit TreeBuilder(ZPFolderCompareResult &result) : m_result(result) {}

    ZPFolderNode *add(const ZPPathRecord *left, const ZPPathRecord *right)
    {
        ZPFolderNode *node = nodeFor(left ? left->relative : right->relative);
        if (left) {
            node->leftPath = left->absolute;
            node->leftEntryPath = left->entryPath;
            node->leftSize = left->size;
        }
        if (right) {
            node->rightPath = right->absolute;
            node->rightEntryPath = right->entryPath;
            node->rightSize = right->size;
        }
        node->isDirectory = (left && left->isDirectory) || (right && right->isDirectory);
        node->status = statusOf(left, right, node->isDirectory);
        if (!node->isDirectory)
            count(*node, left != nullptr, right != nullptr);
        return node;
    }

private:
    // The node for the path; the parent of the previous path is remembered,
    // which spares the lookup (and a copy of the parent's path) for the
    // siblings that follow it in walk order.
    ZPFolderNode *nodeFor(const QString &relative)
    {
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        const QStringView parentPath = slash < 0 ? QStringView() : QStringView(relative).left(slash);
        if (m_lastParent == nullptr || parentPath != m_lastParentPath) {
            ZPFolderNode *node = ZPFolderCompareEngine::nodeForRelative(relative, m_lookup, *m_result.root);
            m_lastParent = node->parent;
            m_lastParentPath = parentPath.toString();
            return node;
        }
        if (ZPFolderNode *existing = m_lookup.value(relative))
            return existing;
        return appendNode(*m_lastParent, relative, slash, m_lookup);
    }

    static ZPFolderStatus statusOf(const ZPPathRecord *left, const ZPPathRecord *right, bool isDirectory)
    {
        if (left && right)
            return isDirectory || left->size == right->size ? ZPFolderStatus::Identical : ZPFolderStatus::Different;
        return left ? ZPFolderStatus::LeftOnly : ZPFolderStatus::RightOnly;
    }

    void count(const ZPFolderNode &node, bool hasLeft, bool hasRight)
    {
        ++m_result.totalCount;
        switch (node.status) {
        case ZPFolderStatus::Identical: ++m_result.identicalCount; break;
        case ZPFolderStatus::Different: ++m_result.differentCount; break;
        case ZPFolderStatus::LeftOnly: ++m_result.leftOnlyCount; break;
        case ZPFolderStatus::RightOnly: ++m_result.rightOnlyCount; break;
        }
        if (node.status == ZPFolderStatus::Identical)
            return;
        if (hasRight)
            m_result.netSizeChange += qint64(node.rightSize);
        if (hasLeft)
            m_result.netSizeChange -= qint64(node.leftSize);
    }

    ZPFolderCompareResult &m_result;
    ZPFolderCompareEngine::NodeLookup m_lookup;
    ZPFolderNode *m_lastParent = nullptr;
    QString m_lastParentPath;
};

// One side walked and grouped by case-insensitive path.
struct ScannedSide {
    ZPPathRecords records;
    CaseGroups groups;
    QList<ZPUnreadablePath> unreadable;
    // The relative paths of the folders that could not be read.
    QSet<CaseInsensitiveKey> unreadableFolders;

    bool isUnreadable(const CaseInsensitiveKey &key) const
    {
        return !unreadableFolders.isEmpty() && unreadableFolders.contains(key);
    }

    // Whether a folder above the path (the walked folder itself included)
    // could not be read, so that this side cannot tell whether it holds the path.
    bool hidesPathsBelow(const QString &relative) const
    {
        if (unreadableFolders.isEmpty())
            return false;
        if (unreadableFolders.contains(CaseInsensitiveKey(QString())))
            return true;
        for (qsizetype slash = relative.indexOf(QLatin1Char('/')); slash >= 0;
             slash = relative.indexOf(QLatin1Char('/'), slash + 1)) {
            if (unreadableFolders.contains(CaseInsensitiveKey(relative.left(slash))))
                return true;
        }
        return false;
    }
};

ScannedSide scanSide(const QUrl &folder, const ZPScanOptions &options, const ZPFolderCompareEngine::Progress &progress,
                     const std::atomic_bool *stop)
{
    ZPPathRecords records;
    QSet<ZPFileIdentity> visited;
    const QString path = folder.toLocalFile();
    ZPFolderWalker walker(records, visited, progress, options, stop);
    walker.walkRoot(path, QString(), path);
    // The list grew by doubling; what it holds is kept to the end of the comparison.
    records.squeeze();
    CaseGroups groups(records);
    QSet<CaseInsensitiveKey> unreadableFolders;
    for (const QString &relative : walker.unreadableRelativePaths())
        unreadableFolders.insert(CaseInsensitiveKey(relative));
    return {std::move(records), std::move(groups), walker.unreadable(), std::move(unreadableFolders)};
}

// Places matched records in the tree. An entry of one side below a folder
// the other side could not read is left out: nothing can be said about it,
// least of all that it is one-sided. A folder one side could not read is
// marked, so that it rolls up as Different rather than as an empty match.
class MatchPlacer
{
public:
    MatchPlacer(TreeBuilder &builder, const ScannedSide &left, const ScannedSide &right)
        : m_builder(builder), m_left(left), m_right(right)
    {
    }

    void place(const ZPPathRecord *left, const ZPPathRecord *right, const CaseInsensitiveKey &key)
    {
        if (!left && m_left.hidesPathsBelow(right->relative))
            return;
        if (!right && m_right.hidesPathsBelow(left->relative))
            return;
        ZPFolderNode *node = m_builder.add(left, right);
        if ((left && m_left.isUnreadable(key)) || (right && m_right.isUnreadable(key)))
            node->unreadable = true;
    }

private:
    TreeBuilder &m_builder;
    const ScannedSide &m_left;
    const ScannedSide &m_right;
};

QString lastComponentOr(const QString &path, const QString &fallback)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? fallback : name;
}

bool isRaised(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// A result whose root stands for the two folders, with no entries yet.
ZPFolderCompareResult resultWithRoot(const QUrl &left, const QUrl &right)
{
    ZPFolderCompareResult result;
    result.root = std::make_shared<ZPFolderNode>();
    ZPFolderNode &root = *result.root;
    root.leftPath = root.leftEntryPath = left.toLocalFile();
    root.rightPath = root.rightEntryPath = right.toLocalFile();
    root.name = lastComponentOr(root.leftPath, QStringLiteral("/"));
    root.isDirectory = true;
    return result;
}

} // namespace

QString ZPFolderCompareEngine::relativePathForURL(const QUrl &url, const QString &rootPath, const QString &prefix)
{
    QString path = url.path();
    if (path.startsWith(rootPath)) {
        path.remove(0, rootPath.size());
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
    }
    if (prefix.isEmpty())
        return path;
    return path.isEmpty() ? prefix : prefix + QLatin1Char('/') + path;
}

void ZPFolderCompareEngine::enumerateRoot(const QUrl &folder, const QString &prefix, ZPPathRecords &records,
                                          QSet<ZPFileIdentity> &visited, const Progress &progress)
{
    enumerateRoot(folder, prefix, records, visited, progress, ZPAppSettings::shared()->scanOptions());
}

void ZPFolderCompareEngine::enumerateRoot(const QUrl &folder, const QString &prefix, ZPPathRecords &records,
                                          QSet<ZPFileIdentity> &visited, const Progress &progress,
                                          const ZPScanOptions &options, const std::atomic_bool *stop,
                                          QList<ZPUnreadablePath> *unreadable)
{
    const QString path = folder.toLocalFile();
    if (path.isEmpty())
        return;
    ZPFolderWalker walker(records, visited, progress, options, stop);
    walker.walkRoot(path, prefix, path);
    if (unreadable)
        unreadable->append(walker.unreadable());
}

ZPFolderNode *ZPFolderCompareEngine::nodeForRelative(const QString &relative, NodeLookup &lookup, ZPFolderNode &root)
{
    if (ZPFolderNode *found = lookup.value(relative))
        return found;
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = slash < 0 ? QString() : relative.left(slash);
    ZPFolderNode *parent = &root;
    if (!parentPath.isEmpty() && parentPath != QLatin1String(".")) {
        parent = nodeForRelative(parentPath, lookup, root);
        parent->isDirectory = true;
        parent->expanded = true;
    }
    return appendNode(*parent, relative, slash, lookup);
}

void ZPFolderCompareEngine::sortTree(ZPFolderNode &node)
{
    ZPNameOrder().sortTree(node);
}

ZPFolderCompareResult ZPFolderCompareEngine::compareLeftURL(const QUrl &left, const QUrl &right,
                                                             const Progress &progress)
{
    return compareLeftURL(left, right, ZPAppSettings::shared()->scanOptions(), progress);
}

ZPFolderCompareResult ZPFolderCompareEngine::compareLeftURL(const QUrl &left, const QUrl &right,
                                                             const ZPScanOptions &options, const Progress &progress,
                                                             const std::atomic_bool *stop)
{
    // Without a progress callback, which is called on this thread only, the
    // right side is walked and grouped on a second thread meanwhile.
    std::future<ScannedSide> rightScan;
    if (!progress)
        rightScan = std::async(std::launch::async, scanSide, right, options, progress, stop);
    const ScannedSide leftSide = scanSide(left, options, progress, stop);
    const ScannedSide rightSide = progress ? scanSide(right, options, progress, stop) : rightScan.get();
    ZPFolderCompareResult result = resultWithRoot(left, right);
    if (isRaised(stop))
        return result;
    result.unreadable = leftSide.unreadable + rightSide.unreadable;
    const ZPPathRecords &leftRecords = leftSide.records;
    const ZPPathRecords &rightRecords = rightSide.records;
    const CaseGroups &leftGroups = leftSide.groups;
    const CaseGroups &rightGroups = rightSide.groups;
    ZPFolderNode &root = *result.root;

    TreeBuilder builder(result);
    MatchPlacer placer(builder, leftSide, rightSide);
    // Records are taken in walk order, each case group once at its first
    // member, so that consecutive entries mostly share their parent folder.
    for (qsizetype index = 0; index < leftRecords.size(); ++index) {
        if (!leftGroups.isFirstMember(index))
            continue;
        const CaseInsensitiveKey &key = leftGroups.keys.at(index);
        const bool single = !leftGroups.more.contains(key) && !rightGroups.more.contains(key);
        if (single) {
            const auto rightHead = rightGroups.first.constFind(key);
            placer.place(&leftRecords.at(index),
                         rightHead == rightGroups.first.cend() ? nullptr : &rightRecords.at(*rightHead), key);
            continue;
        }
        for (const Pair &pair : pairMembers(leftRecords, leftGroups.members(key), rightRecords, rightGroups.members(key)))
            placer.place(pair.first, pair.second, key);
    }
    for (qsizetype index = 0; index < rightRecords.size(); ++index) {
        const CaseInsensitiveKey &key = rightGroups.keys.at(index);
        if (!rightGroups.isFirstMember(index) || leftGroups.first.contains(key))
            continue;
        for (qsizetype member : rightGroups.members(key))
            placer.place(nullptr, &rightRecords.at(member), key);
    }
    sortTree(root);
    rollUpDirectoryStatus(root);
    return result;
}

void ZPFolderCompareEngine::rollUpDirectoryStatus(ZPFolderNode &node)
{
    if (!node.isDirectory)
        return;
    for (const auto &child : node.children)
        rollUpDirectoryStatus(*child);
    if (node.parent == nullptr)
        return;
    if (!node.leftPath.isEmpty() && node.rightPath.isEmpty()) {
        node.status = ZPFolderStatus::LeftOnly;
    } else if (!node.rightPath.isEmpty() && node.leftPath.isEmpty()) {
        node.status = ZPFolderStatus::RightOnly;
    } else if (node.unreadable) {
        node.status = ZPFolderStatus::Different;
    } else {
        const bool anyDifference = std::any_of(node.children.begin(), node.children.end(), [](const auto &child) {
            return child->status != ZPFolderStatus::Identical;
        });
        node.status = anyDifference ? ZPFolderStatus::Different : ZPFolderStatus::Identical;
    }
}

QString ZPFolderCompareEngine::statusTitle(qint64 status)
{
    switch (status) {
    case qint64(ZPFolderStatus::Different): return QStringLiteral("Different");
    case qint64(ZPFolderStatus::LeftOnly): return QStringLiteral("Left only");
    case qint64(ZPFolderStatus::RightOnly): return QStringLiteral("Right only");
    default: return QStringLiteral("Identical");
    }
}

bool ZPFolderCompareEngine::copyItemFrom(const QString &from, const QString &to, bool overwrite, ZPFolderError *error)
{
    return ZPFileCopier::copyItem(from, to, overwrite, error);
}

QList<const ZPFolderNode *> ZPFolderCompareEngine::topLevelNodesWithStatus(ZPFolderStatus status,
                                                                          const ZPFolderNode *root)
{
    QList<const ZPFolderNode *> nodes;
    if (root)
        collectTopLevelNodesWithStatus(status, *root, nodes);
    return nodes;
}

void ZPFolderCompareEngine::collectTopLevelNodesWithStatus(ZPFolderStatus status, const ZPFolderNode &node,
                                                           QList<const ZPFolderNode *> &into)
{
    for (const auto &child : node.children) {
        if (child->status == status)
            into.append(child.get());
        else if (child->isDirectory)
            collectTopLevelNodesWithStatus(status, *child, into);
    }
}

bool ZPFolderCompareEngine::copyNodes(const QList<const ZPFolderNode *> &nodes, bool usingLeft,
                                      const QString &destinationRoot, ZPFolderError *error)
{
    if (destinationRoot.isEmpty()) {
        if (error)
            *error = ZPFolderError::zephyne(1, QStringLiteral("Missing destination folder"));
        return false;
    }
    bool succeeded = true;
    for (const ZPFolderNode *node : nodes) {
        const QString &source = usingLeft ? node->leftEntryPath : node->rightEntryPath;
        if (source.isEmpty() || node->relativePath.isEmpty())
            continue;
        ZPFolderError failure;
        if (!copyItemFrom(source, ZPFileName::join(destinationRoot, node->relativePath), true, &failure)) {
            succeeded = false;
            if (error)
                *error = failure;
        }
    }
    return succeeded;
}

QString ZPFolderCompareEngine::alternatePathForRightCopy(const QString &path, int number)
{
    const QString marker = number < 2 ? QStringLiteral("from right") : QStringLiteral("from right %1").arg(number);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > slash + 1;
    if (!hasExtension)
        return QStringLiteral("%1 (%2)").arg(path, marker);
    return QStringLiteral("%1 (%2).%3").arg(path.left(dot), marker, path.mid(dot + 1));
}

// The first right-copy name that neither exists at the destination nor
// belongs to another entry of the same folder in the tree, which the merge
// may write later.
QString ZPFolderCompareEngine::freeRightCopyPath(const ZPFolderNode &node, const QString &destination)
{
    for (int number = 1;; ++number) {
        const QString candidate = alternatePathForRightCopy(destination, number);
        const QString candidateName = candidate.mid(candidate.lastIndexOf(QLatin1Char('/')) + 1);
        const bool takenInTree = node.parent
                                 && std::any_of(node.parent->children.begin(), node.parent->children.end(),
                                                [&](const auto &sibling) {
                                                    return sibling->name.compare(candidateName, Qt::CaseInsensitive) == 0;
                                                });
        if (!takenInTree && !ZPFileCopier::exists(candidate))
            return candidate;
    }
}

// The merge writes into a folder of its own making and never replaces an
// entry there: an existing one means two entries of the tree would land on
// one name, and the second is reported instead of overwriting the first.
bool ZPFolderCompareEngine::exportFileNode(const ZPFolderNode &node, const QString &destination, ZPFolderError *error)
{
    constexpr bool kReplaceExisting = false;
    switch (node.status) {
    case ZPFolderStatus::Identical: {
        const QString &source = node.leftEntryPath.isEmpty() ? node.rightEntryPath : node.leftEntryPath;
        return copyItemFrom(source, destination, kReplaceExisting, error);
    }
    case ZPFolderStatus::LeftOnly:
        return copyItemFrom(node.leftEntryPath, destination, kReplaceExisting, error);
    case ZPFolderStatus::RightOnly:
        return copyItemFrom(node.rightEntryPath, destination, kReplaceExisting, error);
    case ZPFolderStatus::Different: {
        ZPFolderError leftFailure;
        const bool leftCopied = copyItemFrom(node.leftEntryPath, destination, kReplaceExisting, &leftFailure);
        const bool rightCopied = copyItemFrom(node.rightEntryPath, freeRightCopyPath(node, destination),
                                              kReplaceExisting, error);
        if (!leftCopied && error)
            *error = leftFailure;
        return leftCopied && rightCopied;
    }
    }
    return false;
}

bool ZPFolderCompareEngine::exportMergedNode(const ZPFolderNode &node, const QString &destinationRoot,
                                             ZPFolderError *error)
{
    if (!node.relativePath.isEmpty()) {
        const QString destination = ZPFileName::join(destinationRoot, node.relativePath);
        const bool written = node.isDirectory ? ZPFileCopier::makeFolder(destination, error)
                                              : exportFileNode(node, destination, error);
        if (!written)
            return false;
    }
    for (const auto &child : node.children) {
        if (!exportMergedNode(*child, destinationRoot, error))
            return false;
    }
    return true;
}

bool ZPFolderCompareEngine::exportMergedTree(const ZPFolderNode *root, const QUrl &directory, ZPFolderError *error)
{
    const QString destination = directory.toLocalFile();
    if (!root || destination.isEmpty()) {
        if (error)
            *error = ZPFolderError::zephyne(1, QStringLiteral("Missing merge destination"));
        return false;
    }
    return ZPFileCopier::makeFolder(destination, error) && exportMergedNode(*root, destination, error);
}

QString ZPFolderCompareEngine::uniqueMergedFolderPathInDirectory(const QString &directory, const QString &leftFolder,
                                                                 const QString &rightFolder)
{
    const QString base = QStringLiteral("%1-%2-merged")
                             .arg(lastComponentOr(leftFolder, QStringLiteral("left")),
                                  lastComponentOr(rightFolder, QStringLiteral("right")));
    QString candidate = ZPFileName::join(directory, base);
    for (int number = 2; ZPFileCopier::exists(candidate); ++number)
        candidate = ZPFileName::join(directory, QStringLiteral("%1 %2").arg(base).arg(number));
    return candidate;
}

bool ZPFolderCompareEngine::exportResult(const ZPFolderCompareResult *result, const QString &leftPath,
                                         const QString &rightPath, const QUrl &url, ZPFolderError *error)
{
    if (!result || !result->root || url.isEmpty()) {
        if (error)
            *error = ZPFolderError::zephyne(2, QStringLiteral("There is no folder compare result to export."));
        return false;
    }
    QList<const ZPFolderNode *> rows;
    collectReportNodes(*result->root, rows);
    return ZPFolderReportWriter(*result, leftPath, rightPath).write(rows, url.toLocalFile(), error);
}

void ZPFolderCompareEngine::collectReportNodes(const ZPFolderNode &node, QList<const ZPFolderNode *> &into)
{
    if (node.parent != nullptr)
        into.append(&node);
    for (const auto &child : node.children)
        collectReportNodes(*child, into);
}
