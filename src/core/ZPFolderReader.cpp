#include "core/ZPFolderReader.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

ZPFolderReader::Type typeOfListed(unsigned char type)
{
    switch (type) {
    case DT_DIR: return ZPFolderReader::Type::Folder;
    case DT_REG: return ZPFolderReader::Type::File;
    case DT_LNK: return ZPFolderReader::Type::Link;
    case DT_UNKNOWN: return ZPFolderReader::Type::Unknown;
    default: return ZPFolderReader::Type::Other;
    }
}

} // namespace

ZPFolderReader::ZPFolderReader(const QByteArray &nativeFolder, FinalLink finalLink)
{
    const int noFollow = finalLink == FinalLink::Refuse ? O_NOFOLLOW : 0;
    m_descriptor = ::open(nativeFolder.constData(), noFollow | O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_descriptor < 0) {
        m_error = errno;
        return;
    }
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0) {
        m_error = errno;
        ::close(m_descriptor);
        m_descriptor = -1;
        return;
    }
    m_identity = identityOf(status);
}

ZPFolderReader::~ZPFolderReader()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<std::vector<ZPFolderReader::Entry>> ZPFolderReader::readEntries(bool includeHidden)
{
    if (m_descriptor < 0)
        return std::nullopt;
    const int descriptor = m_descriptor;
    DIR *folder = ::fdopendir(descriptor);
    if (!folder) {
        m_error = errno;
        return std::nullopt;
    }
    m_descriptor = -1;  // closedir closes it
    std::vector<Entry> entries;
    while (const dirent *found = ::readdir(folder)) {
        if (isDotOrDotDot(found->d_name) || (!includeHidden && found->d_name[0] == '.'))
            continue;
        Entry entry{QByteArray(found->d_name), typeOfListed(found->d_type), false, {}};
        if (entry.type != Type::Folder) {
            entry.hasStatus = ::fstatat(descriptor, found->d_name, &entry.status, AT_SYMLINK_NOFOLLOW) == 0;
            if (entry.hasStatus)
                entry.type = typeOf(entry.status);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(folder);
    return entries;
}

QByteArray ZPFolderReader::childPath(const QByteArray &folder, const QByteArray &name)
{
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith('/'))
        path.append('/');
    path.append(name);
    return path;
}

ZPFileIdentity ZPFolderReader::identityOf(const struct stat &status)
{
    return ZPFileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

ZPFolderReader::Type ZPFolderReader::typeOf(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return Type::Folder;
    if (S_ISREG(status.st_mode))
        return Type::File;
    if (S_ISLNK(status.st_mode))
        return Type::Link;
    return Type::Other;
}
