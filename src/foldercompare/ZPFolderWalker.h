#pragma once

#include "core/ZPFileIdentity.h"
#include "core/ZPScanOptions.h"
#include "core/ZPUnreadablePath.h"
#include "foldercompare/ZPPathRecord.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class ZPFolderReader;

// Walks one folder depth-first into path records, reading each entry's type
// from the directory itself and its size with one lstat-style call, without
// opening any file. Each folder is opened by name inside its open parent, so
// the depth of the tree is limited only by the file system, not by the
// length of a path. Hidden entries (names beginning with ".") are left out
// unless asked for; symbolic links are recorded as links unless following
// them is asked for. A folder that cannot be read is still recorded, and
// listed as unreadable with its relative path, so that a comparison never
// takes it for an empty one. A raised stop flag ends the walk at the next entry.
class ZPFolderWalker
{
public:
    using Progress = std::function<void(const QString &relativePath)>;

    ZPFolderWalker(ZPPathRecords &records, QSet<ZPFileIdentity> &visited, const Progress &progress,
                   const ZPScanOptions &options, const std::atomic_bool *stop = nullptr);

    // Records every entry below `folder` with relative paths under `prefix`;
    // `entryBase` is `folder` as reached inside the scanned tree (pass the
    // same string as `folder` when they are the same path). A folder whose
    // device and inode are in the visited set is not walked again.
    void walkRoot(const QString &folder, const QString &prefix, const QString &entryBase);

    // The folders that could not be read, with the reason.
    const QList<ZPUnreadablePath> &unreadable() const { return m_unreadable; }
    // The relative paths ("" for the walked folder itself) of those whose
    // contents are unknown: all but the ones that no longer exist.
    const QStringList &unreadableRelativePaths() const { return m_unreadableRelative; }

private:
    struct Entry;
    struct Place;

    void walkFolder(ZPFolderReader &reader, const Place &place, int depth);
    void descend(ZPFolderReader &parent, const Entry &entry, const Place &place, int depth);
    QList<Entry> readFolder(ZPFolderReader &reader, const Place &place);
    void recordUnreadable(const Place &place, int error);
    static QString relativePath(const Place &place, const QString &absolute, const QString &name);
    void recordFollowedLink(const Entry &entry, const QString &absolute, const QString &relative,
                            const QString &entryPath);
    void record(ZPPathRecord &&record);
    bool isStopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    ZPPathRecords &m_records;
    QSet<ZPFileIdentity> &m_visited;
    const Progress &m_progress;
    ZPScanOptions m_options;
    const std::atomic_bool *m_stop;
    QList<ZPUnreadablePath> m_unreadable;
    QStringList m_unreadableRelative;
};
