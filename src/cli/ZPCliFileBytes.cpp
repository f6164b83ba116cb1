#include "cli/ZPCliFileBytes.h"

#include <sys/mman.h>

ZPCliFileBytes::ZPCliFileBytes(const QString &path)
    : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = m_file.size();
    if (size > 0) {
        if (const uchar *mapped = m_file.map(0, size)) {
            m_bytes = QByteArrayView(mapped, size);
            m_isMapped = true;
            return;
        }
    }
    m_copy = m_file.readAll();
    m_bytes = m_copy;
}

void ZPCliFileBytes::releasePages() const
{
    // Only a read-only file mapping may drop its pages: memory of our own would be lost.
    if (m_isMapped)
        ::madvise(const_cast<char *>(m_bytes.data()), size_t(m_bytes.size()), MADV_DONTNEED);
}
