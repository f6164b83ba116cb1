/*
 * Compares two folders and acts on the outcome. Walkers list both sides, the listings are matched
 * into one tree of nodes, and the tree is sorted and its folder statuses are worked out from the
 * bottom up. Copying, merging and reporting then read statuses and entry paths from that tree. The
 * node without a parent is the root, which stands for the two folders themselves; the merge and
 * the report pass over it and go on to its children. A stop flag can end the walks early, and a
 * comparison stopped by then returns a bare root.
 */
#include "foldercompare/ZPFolderCompareEngine.h"

#include "core/ZPFolderReader.h"
#include "foldercompare/ZPFileCopier.h"
#include "foldercompare/ZPFileName.h"
#include "foldercompare/ZPFolderListing.h"
#include "foldercompare/ZPFolderMatcher.h"
#include "foldercompare/ZPFolderReportWriter.h"
#include "foldercompare/ZPFolderWalker.h"
#include "foldercompare/ZPNameOrder.h"
#include "store/ZPAppSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <future>

namespace {

// Creates the node for `relative` (whose last "/" is at `slash`, or -1) below
// the parent and enters it in the lookup.
ZPFolderNode *appendNode(ZPFolderNode &parent, const QString &relative, qsizetype slash,
                         ZPFolderCompareEngine::NodeLookup &lookup)
{
    auto node = std::make_unique<ZPFolderNode>();
    // For "a/b" the slash is at 1 and the name is "b"; with slash at -1, mid(0) takes the whole
    // string.
    node->name = relative.mid(slash + 1);
    ZPFolderNode *placed = parent.appendChild(std::move(node));
    lookup.insert(relative, placed);
    return placed;
}

// One side walked.
struct WalkedSide {
    ZPFolderListing listing;
    QList<ZPUnreadablePath> unreadable;
};

// Walks one folder on the calling thread. The visited set lives for this call only, so a folder
// reached from both sides is walked in each of them. The walker fills the listing through a
// reference, while the unreadable paths have to be fetched once the walk is over.
WalkedSide walkSide(const QUrl &folder, const ZPScanOptions &options, const ZPFolderCompareEngine::Progress &progress,
                    const std::atomic_bool *stop)
{
    WalkedSide side;
    QSet<ZPFileIdentity> visited;
    ZPFolderWalker walker(side.listing, visited, progress, options, stop);
    walker.walkRoot(folder.toLocalFile(), ZPFolderListing::kRoot, QString());
    side.unreadable = walker.unreadable();
    return side;
}

// A null flag means that the work can't be stopped. Relaxed order is enough here, because no other
// data is read on the strength of the flag.
bool isRaised(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Both sides walked on two threads. Each side's walked folder is listed
// first; then the subfolders in them, of both sides, are handed out one at
// a time to whichever thread is free, so that both stay busy to the end
// however unequal the sides. For symbolic links followed, whose targets are
// walked once per side in walk order, each side is walked whole on a thread
// of its own instead.
std::pair<WalkedSide, WalkedSide> walkSidesTogether(const QUrl &left, const QUrl &right, const ZPScanOptions &options,
                                                    const std::atomic_bool *stop)
{
    if (options.followSymlinks) {
        const ZPFolderCompareEngine::Progress none;
        // std::async copies the URL, options and callback for its thread, but the stop flag is
        // shared through the pointer and has to outlive both walks. Should the left walk throw,
        // the future's destructor still waits for the right one.
        std::future<WalkedSide> rightWalk = std::async(std::launch::async, walkSide, right, options, none, stop);
        WalkedSide leftSide = walkSide(left, options, none, stop);
        return {std::move(leftSide), rightWalk.get()};
    }
    // What one side needs across both steps. Both threads may hand the same listing and reader to
    // their walkers at the same time, so those two types have to bear use from two threads at
    // once.
    struct Side {
        WalkedSide walked;
        QSet<ZPFileIdentity> visited;
        QString folder;
        std::unique_ptr<ZPFolderReader> reader;
    };
    // One piece of work: a folder directly below a side's root, known by its index in that side's
    // listing. It has its own unreadable list, so the threads need no lock to record their
    // findings.
    struct Subfolder {
        Side *side;
        quint32 index;
        QList<ZPUnreadablePath> unreadable;
    };
    const ZPFolderWalker::Progress none;
    Side sides[2];
    std::vector<Subfolder> subfolders;
    for (Side &side : sides) {
        side.folder = (&side == &sides[0] ? left : right).toLocalFile();
        ZPFolderWalker walker(side.walked.listing, side.visited, none, options, stop);
        side.reader = walker.listRoot(side.folder);
        // Fetched before the reader is checked, so that what the walker noted is kept even when
        // there is no reader and the side has no subfolders to hand out.
        side.walked.unreadable = walker.unreadable();
        if (!side.reader)
            continue;
        const ZPListedEntry &root = side.walked.listing.at(ZPFolderListing::kRoot);
        // The children of an entry stand side by side in the listing: with firstChild 1 and
        // childCount 3 the loop visits 1, 2 and 3.
        for (quint32 index = root.firstChild; index < root.firstChild + root.childCount; ++index) {
            const ZPListedEntry &entry = side.walked.listing.at(index);
            // Links are not followed on this route, so a link to a folder stays a plain entry and
            // is not handed out.
            if (entry.isDirectory && !entry.isSymbolicLink)
                subfolders.push_back({&side, index, {}});
        }
    }
    // Each increment gives an index to exactly one thread. With three subfolders the threads share
    // out 0, 1 and 2; whoever then draws 3 or 4 fails the size check and ends its loop. The vector
    // must not grow once the threads run, since they hold references to its elements.
    std::atomic<size_t> next{0};
    const auto walkSubfolders = [&] {
        for (size_t taken = next++; taken < subfolders.size() && !isRaised(stop); taken = next++) {
            Subfolder &subfolder = subfolders[taken];
            // A set for each subfolder, not the side's own, keeps the two threads from working on
            // one set.
            QSet<ZPFileIdentity> visited;
            ZPFolderWalker walker(subfolder.side->walked.listing, visited, none, options, stop);
            walker.walkSubfolder(*subfolder.side->reader, subfolder.side->folder, subfolder.index);
            subfolder.unreadable = walker.unreadable();
        }
    };
    // The calling thread works through the same queue as the helper. get() must come before the
    // results are read: it waits for the helper, whose lambda refers to locals of this function,
    // and passes on an exception thrown there.
    std::future<void> helper = std::async(std::launch::async, walkSubfolders);
    walkSubfolders();
    helper.get();
    // In walk order, as one thread walking each side would have found them.
    for (const Subfolder &subfolder : subfolders)
        subfolder.side->walked.unreadable += subfolder.unreadable;
    return {std::move(sides[0].walked), std::move(sides[1].walked)};
}

// Builds the tree from the two sides. The listings, whose names have moved
// to the tree, are freed before the tree is sorted.
void matchSides(WalkedSide left, WalkedSide right, ZPFolderCompareResult &result)
{
    // Both sides are taken by value and moved in, so the listings end with this call, and the
    // unreadable paths have to be saved here.
    result.unreadable = left.unreadable + right.unreadable;
    ZPFolderMatcher(left.listing, right.listing, result).match();
}

// The entries below the listing's `folder` as records, in walk order: each
// entry before the entries below it.
void appendRecords(const ZPFolderListing &listing, quint32 folder, const QString &absolute, const QString &relative,
                   const QString &entryPath, ZPPathRecords &records)
{
    const ZPListedEntry &parent = listing.at(folder);
    for (quint32 index = parent.firstChild; index < parent.firstChild + parent.childCount; ++index) {
        const ZPListedEntry &entry = listing.at(index);
        // An entry with a target takes it as its absolute path, while the entry path keeps the
        // name found in the folder. The recursion carries both on, so they differ for the whole
        // branch below such a folder.
        ZPPathRecord record{entry.isDirectory, ZPFileName::join(relative, entry.name),
                            entry.hasTarget ? listing.target(index) : ZPFileName::join(absolute, entry.name),
                            ZPFileName::join(entryPath, entry.name), entry.size};
        records.append(record);
        if (entry.isDirectory)
            appendRecords(listing, index, record.absolute, record.relative, record.entryPath, records);
    }
}

QString lastComponentOr(const QString &path, const QString &fallback)
{
    // cleanPath() drops a trailing slash, so "/home/src/" gives "src" and not an empty name. The
    // path "/" has no last component and gets the fallback.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? fallback : name;
}

// A result whose root stands for the two folders, with no entries yet.
ZPFolderCompareResult resultWithRoot(const QUrl &left, const QUrl &right)
{
    ZPFolderCompareResult result;
    result.root = std::make_shared<ZPFolderNode>();
    ZPFolderNode &root = *result.root;
    root.setLeftPath(left.toLocalFile());
    root.setRightPath(right.toLocalFile());
    // The root is named after the left side alone.
    root.name = lastComponentOr(root.leftLocation(), QStringLiteral("/"));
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
    // An empty remainder gives the bare prefix, without a trailing slash; "sub/x" with the prefix
    // "a" gives "a/sub/x".
    if (prefix.isEmpty())
        return path;
    return path.isEmpty() ? prefix : prefix + QLatin1Char('/') + path;
}

// Takes the scan settings as they are at the time of the call, and offers neither a stop flag nor
// a list of unreadable paths.
void ZPFolderCompareEngine::enumerateRoot(const QUrl &folder, const QString &prefix, ZPPathRecords &records,
                                          QSet<ZPFileIdentity> &visited, const Progress &progress)
{
    enumerateRoot(folder, prefix, records, visited, progress, ZPAppSettings::shared()->scanOptions());
}

// The visited set belongs to the caller, so several roots walked with one set share it. Records
// are added after those already in the list, and only once the walk is over.
void ZPFolderCompareEngine::enumerateRoot(const QUrl &folder, const QString &prefix, ZPPathRecords &records,
                                          QSet<ZPFileIdentity> &visited, const Progress &progress,
                                          const ZPScanOptions &options, const std::atomic_bool *stop,
                                          QList<ZPUnreadablePath> *unreadable)
{
    const QString path = folder.toLocalFile();
    // toLocalFile() is empty for a URL that is not a local file; the records are then left as they
    // are.
    if (path.isEmpty())
        return;
    ZPFolderListing listing;
    ZPFolderWalker walker(listing, visited, progress, options, stop);
    walker.walkRoot(path, ZPFolderListing::kRoot, prefix);
    appendRecords(listing, ZPFolderListing::kRoot, path, prefix, path, records);
    if (unreadable)
        unreadable->append(walker.unreadable());
}

// Finds the node or creates it, with missing ancestors first. For "a/b/c" with only "a" known, the
// recursion goes up to "a", adds "a/b" below it and then "a/b/c" below that. Each parent path is
// shorter than the last, so the recursion ends.
ZPFolderNode *ZPFolderCompareEngine::nodeForRelative(const QString &relative, NodeLookup &lookup, ZPFolderNode &root)
{
    if (ZPFolderNode *found = lookup.value(relative))
        return found;
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = slash < 0 ? QString() : relative.left(slash);
    ZPFolderNode *parent = &root;
    // No parent path, or ".", means that the entry belongs directly below the root.
    if (!parentPath.isEmpty() && parentPath != QLatin1String(".")) {
        parent = nodeForRelative(parentPath, lookup, root);
        // Applies to a node found as well as to one just created: something lies below it, so it
        // has to be a folder.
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
    // The settings are read once, so both sides are scanned with the same options.
    return compareLeftURL(left, right, ZPAppSettings::shared()->scanOptions(), progress);
}

ZPFolderCompareResult ZPFolderCompareEngine::compareLeftURL(const QUrl &left, const QUrl &right,
                                                             const ZPScanOptions &options, const Progress &progress,
                                                             const std::atomic_bool *stop)
{
    // A progress callback is called on this thread only: the sides are then
    // walked one after the other on it.
    std::pair<WalkedSide, WalkedSide> sides;
    if (progress) {
        sides.first = walkSide(left, options, progress, stop);
        sides.second = walkSide(right, options, progress, stop);
    } else {
        sides = walkSidesTogether(left, right, options, stop);
    }
    ZPFolderCompareResult result = resultWithRoot(left, right);
    // A stopped walk may have listed only part of a side, and matching that would show entries as
    // missing. The partial listings and their unreadable paths are dropped, but the root is set
    // even then.
    if (isRaised(stop))
        return result;
    matchSides(std::move(sides.first), std::move(sides.second), result);
    sortTree(*result.root);
    // Has to follow the matching, because folder statuses are derived from those of the nodes
    // below them.
    rollUpDirectoryStatus(*result.root);
    return result;
}

// Settles the children first, since a folder's status is read from its direct children only. A
// difference therefore climbs one level at a time: a changed file a/b/c makes "b" Different, and
// that makes "a" Different. Files keep the status they came with.
void ZPFolderCompareEngine::rollUpDirectoryStatus(ZPFolderNode &node)
{
    if (!node.isDirectory)
        return;
    for (const auto &child : node.children)
        rollUpDirectoryStatus(*child);
    // The root's children are settled by now, but its own status is left alone.
    if (node.parent == nullptr)
        return;
    // Presence on one side decides before anything else, so a folder found only on the left stays
    // LeftOnly even if it is unreadable.
    if (node.isOnLeft && !node.isOnRight) {
        node.status = ZPFolderStatus::LeftOnly;
    } else if (node.isOnRight && !node.isOnLeft) {
        // Entries may be missing from an unreadable folder, so it can't count as Identical even
        // when all its known children do.
        node.status = ZPFolderStatus::RightOnly;
    } else if (node.unreadable) {
        node.status = ZPFolderStatus::Different;
    } else {
        // A child on one side only counts as a difference too. A folder without children on either
        // side comes out Identical, as any_of() is false for an empty range.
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
    // Also the answer for a number that matches no status.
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

// The search doesn't go below a match: a LeftOnly folder is listed once, without its contents,
// which come along when the folder is copied. Folders of another status are searched, as a
// Different folder may hold LeftOnly files. The pointers are good only as long as the tree.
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

// Copies each node to its relative path below the destination and replaces what stands there. A
// failure doesn't end the loop: the remaining nodes are still tried, the result is false, and
// `error` holds the last failure.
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
        const QString source = usingLeft ? node->leftEntryPath() : node->rightEntryPath();
        const QString relativePath = node->relativePath();
        // A node with no path on the chosen side is passed over and doesn't count as a failure.
        if (source.isEmpty() || relativePath.isEmpty())
            continue;
        ZPFolderError failure;
        if (!copyItemFrom(source, ZPFileName::join(destinationRoot, relativePath), true, &failure)) {
            succeeded = false;
            if (error)
                *error = failure;
        }
    }
    return succeeded;
}

// "a/notes.txt" becomes "a/notes (from right).txt" for number 1 and "a/notes (from right 3).txt"
// for 3.
QString ZPFolderCompareEngine::alternatePathForRightCopy(const QString &path, int number)
{
    const QString marker = number < 2 ? QStringLiteral("from right") : QStringLiteral("from right %1").arg(number);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot has to lie beyond the first character of the last component. So ".bashrc" and
    // "v1.2/readme" have no extension and get the marker at the end, while "x.tar.gz" becomes
    // "x.tar (from right).gz".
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
        // Ignores case, so "README (from right)" is refused when a sibling is called "readme (from
        // right)"; the two would meet on a destination that does not tell case apart.
        const bool takenInTree = node.parent
                                 && std::any_of(node.parent->children.begin(), node.parent->children.end(),
                                                [&](const auto &sibling) {
                                                    return sibling->name.compare(candidateName, Qt::CaseInsensitive) == 0;
                                                });
        // Both tests are needed: the disk shows what has been written already, the tree what is
        // still to come.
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
        // Either side will do for identical files; the right one serves when the node has no left
        // path.
        const QString source = node.leftEntryPath().isEmpty() ? node.rightEntryPath() : node.leftEntryPath();
        return copyItemFrom(source, destination, kReplaceExisting, error);
    }
    case ZPFolderStatus::LeftOnly:
        return copyItemFrom(node.leftEntryPath(), destination, kReplaceExisting, error);
    case ZPFolderStatus::RightOnly:
        return copyItemFrom(node.rightEntryPath(), destination, kReplaceExisting, error);
    // Keeps both versions, the left under its own name and the right under a marked one. The right
    // copy is tried even if the left one failed.
    case ZPFolderStatus::Different: {
        ZPFolderError leftFailure;
        const bool leftCopied = copyItemFrom(node.leftEntryPath(), destination, kReplaceExisting, &leftFailure);
        const bool rightCopied = copyItemFrom(node.rightEntryPath(), freeRightCopyPath(node, destination),
                                              kReplaceExisting, error);
        // The right copy may have put its own failure into `error`; when both fail, the left one
        // is reported.
        if (!leftCopied && error)
            *error = leftFailure;
        return leftCopied && rightCopied;
    }
    }
    return false;
}

// Writes a folder before its children, so they have a place to go and empty folders appear in the
// merge too. The first failure ends the whole export, and what was written before it stays.
bool ZPFolderCompareEngine::exportMergedNode(const ZPFolderNode &node, const QString &destinationRoot,
                                             ZPFolderError *error)
{
    if (node.parent != nullptr) {
        const QString destination = ZPFileName::join(destinationRoot, node.relativePath());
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
    // The folder is made even for a tree without entries, and the merge is not begun if that
    // fails.
    return ZPFileCopier::makeFolder(destination, error) && exportMergedNode(*root, destination, error);
}

// "/x/old" and "/y/new" give "old-new-merged", then "old-new-merged 2" if that is taken, and so
// on. It only looks for a free name and creates nothing.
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
    // The rows point into the result's tree, so they are used only while the result is at hand.
    QList<const ZPFolderNode *> rows;
    collectReportNodes(*result->root, rows);
    return ZPFolderReportWriter(*result, leftPath, rightPath).write(rows, url.toLocalFile(), error);
}

// Lists a folder directly before its contents, in the order of the sorted tree.
void ZPFolderCompareEngine::collectReportNodes(const ZPFolderNode &node, QList<const ZPFolderNode *> &into)
{
    if (node.parent != nullptr)
        into.append(&node);
    for (const auto &child : node.children)
        collectReportNodes(*child, into);
}
