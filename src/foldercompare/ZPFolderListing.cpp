#include "foldercompare/ZPFolderListing.h"

ZPFolderListing::ZPFolderListing()
{
    ZPListedEntry root;
    root.isDirectory = true;
    append(std::move(root));
}

quint32 ZPFolderListing::append(ZPListedEntry &&entry)
{
    if ((m_size >> kBlockBits) >= m_blocks.size())
        m_blocks.push_back(std::make_unique<ZPListedEntry[]>(size_t(1) << kBlockBits));
    at(m_size) = std::move(entry);
    return m_size++;
}

void ZPFolderListing::truncate(quint32 size)
{
    while (m_size > size) {
        --m_size;
        at(m_size) = ZPListedEntry();
        m_targets.remove(m_size);
    }
}

void ZPFolderListing::setTarget(quint32 index, const QString &path)
{
    at(index).hasTarget = true;
    m_targets.insert(index, path);
}
