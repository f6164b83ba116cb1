#pragma once

#include "core/ZPFileIdentity.h"
#include "core/ZPScanOptions.h"
#include "core/ZPUnreadablePath.h"
#include "foldercompare/ZPFolderCompareResult.h"
#include "foldercompare/ZPFolderError.h"
#include "foldercompare/ZPFolderNode.h"
#include "foldercompare/ZPPathRecord.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

// Compares two folder trees: the scan of each side, the tree over both, the
// statuses, the copy and merge actions on a result, and its PDF report.
// Stateless; every operation may run on any thread. A comparison without a
// progress callback walks the two sides on the calling thread and a second
// one, sharing out the folders so that both stay busy; every other
// operation runs on the calling thread alone.
class ZPFolderCompareEngine
{
public:
    // Called once per recorded entry with its relative path.
    using Progress = std::function<void(const QString &relativePath)>;
    using NodeLookup = QHash<QString, ZPFolderNode *>;

    // --- Scan and tree ---

    // The URL's path below rootPath, under `prefix` when one is given.
    static QString relativePathForURL(const QUrl &url, const QString &rootPath, const QString &prefix);
    // Walks the folder into `records` with the include-hidden and
    // follow-symlinks settings; `visited` (folders by device and inode) stops
    // walking one folder twice.
    static void enumerateRoot(const QUrl &folder, const QString &prefix, ZPPathRecords &records,
                              QSet<ZPFileIdentity> &visited, const Progress &progress);
    // The node for a relative path, created with its missing ancestors.
    static ZPFolderNode *nodeForRelative(const QString &relative, NodeLookup &lookup, ZPFolderNode &root);
    // Folders before files, then names in numeric-aware, case-insensitive order.
    static void sortTree(ZPFolderNode &node);
    // The same walk with the given options; a raised stop flag ends it at the
    // next entry, with the records found so far. The folders that could not
    // be read are appended to *unreadable when given.
    static void enumerateRoot(const QUrl &folder, const QString &prefix, ZPPathRecords &records,
                              QSet<ZPFileIdentity> &visited, const Progress &progress, const ZPScanOptions &options,
                              const std::atomic_bool *stop = nullptr, QList<ZPUnreadablePath> *unreadable = nullptr);

    // --- Comparison ---

    // Never fails: a folder that cannot be read scans as empty and is listed
    // in the result's unreadable folders. Reads the
    // include-hidden and follow-symlinks settings once, for both sides.
    static ZPFolderCompareResult compareLeftURL(const QUrl &left, const QUrl &right, const Progress &progress = {});
    // The same comparison with the given options. A raised stop flag ends
    // the walks at their next entry and gives a result with an empty tree,
    // to be discarded.
    static ZPFolderCompareResult compareLeftURL(const QUrl &left, const QUrl &right, const ZPScanOptions &options,
                                                const Progress &progress = {}, const std::atomic_bool *stop = nullptr);
    static void rollUpDirectoryStatus(ZPFolderNode &node);
    static QString statusTitle(qint64 status);
    static QString statusTitle(ZPFolderStatus status) { return statusTitle(qint64(status)); }

    // --- Copy and merge ---

    // Copies a file, a folder with all its contents or a link (as a link),
    // through a temporary name beside the destination, so that a failed copy
    // leaves the destination as it was.
    static bool copyItemFrom(const QString &from, const QString &to, bool overwrite, ZPFolderError *error);
    // The highest nodes with the status; a matching folder is not descended.
    static QList<const ZPFolderNode *> topLevelNodesWithStatus(ZPFolderStatus status, const ZPFolderNode *root);
    static void collectTopLevelNodesWithStatus(ZPFolderStatus status, const ZPFolderNode &node,
                                               QList<const ZPFolderNode *> &into);
    // Copies each node's left (or right) item to destinationRoot joined with
    // its relative path; goes on after a failure and reports the last one.
    static bool copyNodes(const QList<const ZPFolderNode *> &nodes, bool usingLeft, const QString &destinationRoot,
                          ZPFolderError *error);
    // "docs/a.txt" gives "docs/a (from right).txt"; `number` 2 and up gives
    // "docs/a (from right 2).txt".
    static QString alternatePathForRightCopy(const QString &path, int number = 1);
    static bool exportFileNode(const ZPFolderNode &node, const QString &destination, ZPFolderError *error);
    static bool exportMergedNode(const ZPFolderNode &node, const QString &destinationRoot, ZPFolderError *error);
    static bool exportMergedTree(const ZPFolderNode *root, const QUrl &directory, ZPFolderError *error);
    // "LEFT-RIGHT-merged" inside the folder, or "LEFT-RIGHT-merged 2", 3, ...:
    // the first name at which nothing exists yet.
    static QString uniqueMergedFolderPathInDirectory(const QString &directory, const QString &leftFolder,
                                                     const QString &rightFolder);

    // --- Report ---

    // Writes the result as a PDF file of US Letter pages.
    static bool exportResult(const ZPFolderCompareResult *result, const QString &leftPath, const QString &rightPath,
                             const QUrl &url, ZPFolderError *error);
    // Every node below `node` (and `node` unless it is the root), depth-first,
    // each node before its children.
    static void collectReportNodes(const ZPFolderNode &node, QList<const ZPFolderNode *> &into);

private:
    static QString freeRightCopyPath(const ZPFolderNode &node, const QString &destination);
};
