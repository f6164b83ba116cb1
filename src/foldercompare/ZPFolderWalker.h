#pragma once

#include "core/ZPScanOptions.h"
#include "foldercompare/ZPPathRecord.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

// Walks one folder depth-first into path records, reading each entry's type
// from the directory itself and its size with one lstat-style call, without
// opening any file. Hidden entries (names beginning with ".") are left out
// unless asked for; symbolic links are recorded as links unless following
// them is asked for. Folders that cannot be read are passed over. A raised
// stop flag ends the walk at the next entry.
class ZPFolderWalker
{
public:
    using Progress = std::function<void(const QString &relativePath)>;
    struct Entry;

    ZPFolderWalker(ZPPathRecords &records, QSet<QString> &visited, const Progress &progress,
                   const ZPScanOptions &options, const std::atomic_bool *stop = nullptr);

    // Records every entry below `folder` with relative paths under `prefix`;
    // `entryBase` is `folder` as reached inside the scanned tree (pass the
    // same string as `folder` when they are the same path). A folder
    // whose canonical path is in the visited set is not walked again.
    void walkRoot(const QString &folder, const QString &prefix, const QString &entryBase);

private:

    void walkFolder(const QByteArray &nativeFolder, const QString &folder, const QString &relativeFolder,
                    const QString &entryFolder);
    QList<Entry> readFolder(const QByteArray &nativeFolder) const;
    void recordFollowedLink(const Entry &entry, const QString &absolute, const QString &relative,
                            const QString &entryPath);
    void record(ZPPathRecord &&record);
    bool isStopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    ZPPathRecords &m_records;
    QSet<QString> &m_visited;
    const Progress &m_progress;
    ZPScanOptions m_options;
    const std::atomic_bool *m_stop;
};
