#pragma once

#include "core/ZPFileIdentity.h"
#include "core/ZPScanOptions.h"
#include "core/ZPUnreadablePath.h"
#include "foldercompare/ZPFolderListing.h"

#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ZPFolderReader;

// Walks one folder depth-first into a listing, reading each entry's type
// from the directory itself and its size with one lstat-style call, without
// opening any file. Each folder is opened by name inside its open parent, so
// the depth of the tree is limited only by the file system, not by the
// length of a path. Hidden entries (names beginning with ".") are left out
// unless asked for; symbolic links are recorded as links unless following
// them is asked for. A folder that cannot be read is still listed, marked
// unreadable, and reported with the reason, so that a comparison never
// takes it for an empty one. A raised stop flag ends the walk at the next entry.
class ZPFolderWalker
{
public:
    using Progress = std::function<void(const QString &relativePath)>;

    ZPFolderWalker(ZPFolderListing &listing, QSet<ZPFileIdentity> &visited, const Progress &progress,
                   const ZPScanOptions &options, const std::atomic_bool *stop = nullptr);

    // Lists every entry below `folder` as the entries of the listing's entry
    // `into` (ZPFolderListing::kRoot for the walked folder itself), whose
    // relative path, as handed to the progress callback, is `prefix`. A
    // folder whose device and inode are in the visited set is not walked again.
    void walkRoot(const QString &folder, quint32 into, const QString &prefix);

    // Lists the walked folder's own entries and leaves it open, so that its
    // subfolders can be walked one by one with walkSubfolder(), on any
    // thread, each by a walker of its own over the same listing. Null when
    // the folder could not be opened or read, which is recorded as by walkRoot().
    std::unique_ptr<ZPFolderReader> listRoot(const QString &folder);
    // Walks the subfolder that is the listing's entry `index`, opened by name
    // inside the open folder `parent` whose path is `parentFolder`.
    void walkSubfolder(ZPFolderReader &parent, const QString &parentFolder, quint32 index);

    // The folders that could not be read, with the reason.
    const QList<ZPUnreadablePath> &unreadable() const { return m_unreadable; }

private:
    struct Place;

    void walkFolder(ZPFolderReader &reader, const Place &place, int depth);
    bool listFolder(ZPFolderReader &reader, const Place &place);
    void descend(ZPFolderReader &parent, const Place &place, int depth);
    void recordUnreadable(const Place &place, int error);
    void followLink(quint32 index, const Place &place);
    bool isStopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    ZPFolderListing &m_listing;
    QSet<ZPFileIdentity> &m_visited;
    const Progress &m_progress;
    ZPScanOptions m_options;
    const std::atomic_bool *m_stop;
    QList<ZPUnreadablePath> m_unreadable;
    std::vector<ZPListedEntry> m_folderEntries;
    std::vector<qsizetype> m_nameStarts;
};
