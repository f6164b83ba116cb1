/*
 * Grows the entry store of one walked folder tree block by block; appending a folder's entries
 * under a mutex gives them one unbroken run of indexes.
 */
#include "foldercompare/ZPFolderListing.h"

ZPFolderListing::ZPFolderListing()
{
    m_blocks.reserve(kMaximumBlocks);
    ZPListedEntry root;
    root.isDirectory = true;
    append(std::move(root));
}

void ZPFolderListing::append(ZPListedEntry &&entry)
{
    // A block holds 4096 entries, so index 4096 shifts to block 1 and makes the second block.
    if ((m_size >> kBlockBits) >= m_blocks.size())
        m_blocks.push_back(std::make_unique<ZPListedEntry[]>(size_t(1) << kBlockBits));
    at(m_size) = std::move(entry);
    ++m_size;
}

quint32 ZPFolderListing::appendFolder(std::vector<ZPListedEntry> &entries)
{
    const std::lock_guard<std::mutex> appending(*m_appending);
    const quint32 first = m_size;
    for (ZPListedEntry &entry : entries)
        append(std::move(entry));
    entries.clear();
    return first;
}

void ZPFolderListing::setTarget(quint32 index, const QString &path)
{
    at(index).hasTarget = true;
    m_targets.insert(index, path);
}
