#pragma once

#include <QHash>
#include <QString>

#include <memory>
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
// to grow.
class ZPFolderListing
{
public:
    static constexpr quint32 kRoot = 0;

    ZPFolderListing();

    quint32 size() const { return m_size; }
    ZPListedEntry &at(quint32 index) { return m_blocks[index >> kBlockBits][index & kBlockMask]; }
    const ZPListedEntry &at(quint32 index) const { return m_blocks[index >> kBlockBits][index & kBlockMask]; }
    // Appends the entry and returns its index.
    quint32 append(ZPListedEntry &&entry);
    // Drops the entries from `size` on.
    void truncate(quint32 size);

    // The resolved path of a followed symbolic link.
    QString target(quint32 index) const { return m_targets.value(index); }
    void setTarget(quint32 index, const QString &path);

private:
    static constexpr int kBlockBits = 12;
    static constexpr quint32 kBlockMask = (1u << kBlockBits) - 1;

    std::vector<std::unique_ptr<ZPListedEntry[]>> m_blocks;
    quint32 m_size = 0;
    QHash<quint32, QString> m_targets;
};
