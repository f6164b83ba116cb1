#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

// One entry of a walked folder tree.
struct ZPListedEntry {
    QString name;
    // Size in bytes for files (for a link not followed: the link's own
    // size); 0 for folders.
    quint64 size = 0;
    // A folder's entries lie side by side from firstChild on.
    quint32 firstChild = 0;
    quint32 childCount = 0;
    // The entry is a folder (for a followed symbolic link: its target is one).
    bool isDirectory = false;
    bool isSymbolicLink = false;
    // A folder whose contents are unknown: it could not be read.
    bool unreadable = false;
    // A followed symbolic link: its target is kept by the listing.
    bool hasTarget = false;
};

// The entries of one walked folder tree: entry 0 stands for the walked folder
// itself, and each folder's entries follow one another in the order the
// file system listed them. Entries are kept in blocks, so an entry stays
// where it is while more are appended and the listing never copies itself
// to grow. Walks on several threads may append folders at the same time;
// each reads and changes only the entries of its own folders.
class ZPFolderListing
{
public:
    static constexpr quint32 kRoot = 0;

    ZPFolderListing();

    quint32 size() const { return m_size; }
    ZPListedEntry &at(quint32 index) { return m_blocks[index >> kBlockBits][index & kBlockMask]; }
    const ZPListedEntry &at(quint32 index) const { return m_blocks[index >> kBlockBits][index & kBlockMask]; }
    // Appends the entries of one folder, side by side, and returns the
    // index of the first; `entries` is left empty.
    quint32 appendFolder(std::vector<ZPListedEntry> &entries);

    // The resolved path of a followed symbolic link.
    QString target(quint32 index) const { return m_targets.value(index); }
    void setTarget(quint32 index, const QString &path);

private:
    static constexpr int kBlockBits = 12;
    static constexpr quint32 kBlockMask = (1u << kBlockBits) - 1;
    // Room for 268 million entries, reserved (not touched) at once, so that
    // the block list never moves while another thread reads through it.
    static constexpr size_t kMaximumBlocks = size_t(1) << 16;

    void append(ZPListedEntry &&entry);

    std::vector<std::unique_ptr<ZPListedEntry[]>> m_blocks;
    quint32 m_size = 0;
    std::unique_ptr<std::mutex> m_appending = std::make_unique<std::mutex>();
    QHash<quint32, QString> m_targets;
};
