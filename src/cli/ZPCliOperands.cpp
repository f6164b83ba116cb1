/*
 * Tests paths with system calls so that a refusal can carry the system's own reason. Each check
 * encodes the path for the file system and looks at its type with stat, which follows symbolic
 * links; where reading matters, it also opens the path and closes it again. No descriptor is kept:
 * callers get only true or false and open the path themselves.
 */
#include "cli/ZPCliOperands.h"

#include "cli/ZPCliOutput.h"
#include "extract/ZPDocumentText.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool ZPCliOperands::requireReadableFile(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status {};
    if (::stat(encoded.constData(), &status) != 0) {
        ZPCliOutput::reportPathError(path, systemReason(errno));
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        ZPCliOutput::reportPathError(path, QStringLiteral("is a folder, not a file"));
        return false;
    }
    // Refused before any open or read, since a pipe could keep the reader waiting and a device may
    // have no end.
    if (!S_ISREG(status.st_mode)) {
        ZPCliOutput::reportPathError(path, QStringLiteral("is not a regular file (a pipe, device or socket)"));
        return false;
    }
    // stat does not show whether this user may read the file, so it is opened. O_NONBLOCK keeps
    // the open from waiting for a writer should the path have become a pipe since the stat.
    const int descriptor = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        ZPCliOutput::reportPathError(path, systemReason(errno));
        return false;
    }
    ::close(descriptor);
    return true;
}

bool ZPCliOperands::requireReadableDocument(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status {};
    // Only an existing folder that counts as a document goes on. A failed stat also lands in
    // requireReadableFile, which repeats it and reports the reason.
    if (::stat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || !ZPDocumentText::isDocumentURL(QUrl::fromLocalFile(absolutePath(path))))
        return requireReadableFile(path);
    const int descriptor = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        ZPCliOutput::reportPathError(path, systemReason(errno));
        return false;
    }
    ::close(descriptor);
    return true;
}

// Tests existence and type without opening the folder, so true does not speak for read permission.
bool ZPCliOperands::requireFolder(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status {};
    if (::stat(encoded.constData(), &status) != 0) {
        ZPCliOutput::reportPathError(path, systemReason(errno));
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        ZPCliOutput::reportPathError(path, QStringLiteral("is not a folder"));
        return false;
    }
    return true;
}

QString ZPCliOperands::absolutePath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}
