/*
 * Opens a folder by path or relative to an open parent, and lists its entries through the held
 * descriptor rather than by path. The device and inode are recorded at opening and outlive the
 * descriptor, so a reader can give its descriptor up with suspend and later regain the same folder
 * through an open subfolder. Failures are reported by return value, with the errno kept in
 * m_error. A reader without a descriptor lists nothing and leaves the earlier error in place.
 */
#include "core/ZPFolderReader.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isDotOrDotDot(const char *name)
{
    // The third byte must be the terminator too, so a name such as "..a" is still listed.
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
    // O_NOFOLLOW concerns the last path component only; links earlier in the path are still
    // followed.
    const int noFollow = finalLink == FinalLink::Refuse ? O_NOFOLLOW : 0;
    takeOpened(::open(nativeFolder.constData(), noFollow | O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

ZPFolderReader::ZPFolderReader(int parentDescriptor, const QByteArray &name, FinalLink finalLink)
{
    const int noFollow = finalLink == FinalLink::Refuse ? O_NOFOLLOW : 0;
    takeOpened(::openat(parentDescriptor, name.constData(), noFollow | O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void ZPFolderReader::takeOpened(int descriptor)
{
    m_descriptor = descriptor;
    if (m_descriptor < 0) {
        m_error = errno;
        return;
    }
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0) {
        m_error = errno;
        ::close(m_descriptor);
        // Marks the descriptor as gone, so that the destructor does not close it a second time.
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

void ZPFolderReader::suspend()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

// Reopens this folder as ".." of an open subfolder. If the subfolder has been moved meanwhile,
// ".." is another folder, which the identity check rejects. An error of 0 with a false result
// means that no system call failed but the way back is lost.
bool ZPFolderReader::resumeAsParentOf(int childDescriptor)
{
    suspend();
    // A subfolder that was itself lost cannot lead back.
    if (childDescriptor < 0) {
        m_error = 0;
        return false;
    }
    const int parent = ::openat(childDescriptor, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (parent < 0 || ::fstat(parent, &status) != 0) {
        m_error = errno;
        if (parent >= 0)
            ::close(parent);
        return false;
    }
    if (!(identityOf(status) == m_identity)) {
        m_error = 0;
        ::close(parent);
        return false;
    }
    m_descriptor = parent;
    return true;
}

std::optional<std::vector<ZPFolderReader::Entry>> ZPFolderReader::readEntries(bool includeHidden, Afterwards afterwards)
{
    std::vector<Entry> entries;
    const bool read = visitEntries(includeHidden, afterwards, [&entries](const Listed &listed) {
        // Copies the name, because the text readdir returns lasts only until the next read or
        // closedir.
        entries.push_back(Entry{QByteArray(listed.name, listed.length), listed.type, listed.hasStatus, listed.status});
    });
    if (!read)
        return std::nullopt;
    return entries;
}

// Reading through a duplicate of the descriptor leaves the folder open for
// openat when it is kept; closedir closes the duplicate.
bool ZPFolderReader::visitEntries(bool includeHidden, Afterwards afterwards,
                                  const std::function<void(const Listed &)> &visit)
{
    if (m_descriptor < 0)
        return false;
    const int descriptor = afterwards == Afterwards::KeepOpen ? ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0) : m_descriptor;
    DIR *folder = descriptor >= 0 ? ::fdopendir(descriptor) : nullptr;
    if (!folder) {
        m_error = errno;
        // Only the duplicate is closed here; the reader's own descriptor stays open for the
        // destructor.
        if (descriptor >= 0 && descriptor != m_descriptor)
            ::close(descriptor);
        return false;
    }
    if (afterwards == Afterwards::Close)
        m_descriptor = -1;  // closedir closes it
    // A listing that fails part way is a folder that could not be read, not
    // a shorter one.
    for (errno = 0; const dirent *found = ::readdir(folder); errno = 0) {
        if (isDotOrDotDot(found->d_name) || (!includeHidden && found->d_name[0] == '.'))
            continue;
        Type type = typeOfListed(found->d_type);
        struct stat status {};
        bool hasStatus = false;
        // Entries listed as folders skip the stat call, so they are visited with hasStatus false
        // and a zeroed status. For the others the status decides the type: an Unknown entry that
        // proves to be a directory becomes Folder, and if the call fails the listed type stands.
        if (type != Type::Folder) {
            hasStatus = ::fstatat(descriptor, found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
            if (hasStatus)
                type = typeOf(status);
        }
        visit(Listed{found->d_name, qsizetype(std::strlen(found->d_name)), type, hasStatus, status});
    }
    // Saved before closedir, which may change errno.
    const int listingError = errno;
    ::closedir(folder);
    if (listingError != 0) {
        m_error = listingError;
        return false;
    }
    return true;
}

QByteArray ZPFolderReader::childPath(const QByteArray &folder, const QByteArray &name)
{
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    // Avoids a doubled slash: "/" and "a" give "/a", while "/srv" and "a" give "/srv/a".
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
