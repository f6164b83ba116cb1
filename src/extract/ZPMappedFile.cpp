#include "extract/ZPMappedFile.h"

#include <sys/stat.h>

namespace {

// Only regular files are read: opening a fifo or a device could block or
// have effects.
bool isRegularFile(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

ZPMappedFile::ZPMappedFile(const QUrl &url) : ZPMappedFile(url.toLocalFile())
{
}

ZPMappedFile::ZPMappedFile(const QString &path) : m_file(path)
{
    if (path.isEmpty() || !isRegularFile(path) || !m_file.open(QIODevice::ReadOnly))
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
