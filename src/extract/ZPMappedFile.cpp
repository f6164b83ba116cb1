#include "extract/ZPMappedFile.h"

ZPMappedFile::ZPMappedFile(const QUrl &url) : ZPMappedFile(url.toLocalFile())
{
}

ZPMappedFile::ZPMappedFile(const QString &path) : m_file(path)
{
    if (path.isEmpty() || !m_file.open(QIODevice::ReadOnly))
        return;
    m_isOpen = true;
    const qint64 size = m_file.size();
    if (size > 0) {
        if (const uchar *mapped = m_file.map(0, size)) {
            m_bytes = QByteArrayView(mapped, size);
            return;
        }
    }
    m_copy = m_file.readAll();
    m_bytes = m_copy;
}
