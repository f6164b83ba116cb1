/*
 * Reads one side of a comparison in a fixed order: examine the path, refuse what is not a readable
 * regular file of acceptable size, take the stamp, then extract the text. The first check that
 * fails writes a sentence into failure and returns without text. The stamp comes from the
 * examination before the reading, so a change made while the text is being read shows up later as
 * a different stamp.
 */
#include "filecompare/ZPCompareSide.h"

#include "extract/ZPDocumentText.h"
#include "extract/ZPFileContent.h"
#include "core/ZPFormat.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Texts above this size are not compared: decoding one takes twice its size
// in memory again, and a window of tens of millions of rows helps nobody.
constexpr qint64 kMaxTextFileBytes = qint64(1) << 30;

QString reasonForErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("there is no such file");
    case EACCES:
    case EPERM: return QStringLiteral("permission denied");
    // Lower case because the reason follows a colon inside the sentence of failureMessage.
    default: return QString::fromLocal8Bit(std::strerror(error)).toLower();
    }
}

// Opening without blocking proves the file may be read; for a regular file
// (the only kind that gets here) the flag changes nothing else.
QString readabilityProblem(const QByteArray &path)
{
    // Should the path become a fifo after it was examined, O_NONBLOCK also keeps open from waiting
    // for a writer.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return reasonForErrno(errno);
    ::close(descriptor);
    return QString();
}

} // namespace

std::optional<ZPFileStamp> ZPFileStamp::ofPath(const QString &path)
{
    // stat follows symbolic links, so the stamp is that of the target.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return ZPFileStamp{qint64(status.st_size),
                       qint64(status.st_mtim.tv_sec) * 1'000'000'000 + qint64(status.st_mtim.tv_nsec)};
}

bool ZPCompareSide::isRegularFile(const QUrl &url)
{
    struct stat status {};
    return ::stat(QFile::encodeName(url.toLocalFile()).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString ZPCompareSide::failureMessage(const QString &path, const QString &reason)
{
    // A path ending in "/" has no file name, so the sentence shows the whole path.
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    return QStringLiteral("“%1” cannot be compared: %2.").arg(name, reason);
}

ZPCompareSide ZPCompareSide::read(const QUrl &url)
{
    ZPCompareSide side;
    side.url = url;
    const QString path = url.toLocalFile();
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status {};
    if (path.isEmpty() || ::stat(encoded.constData(), &status) != 0) {
        // For an empty path stat was never called and errno would be left over from something
        // else, hence the fixed ENOENT.
        side.failure = failureMessage(path, reasonForErrno(path.isEmpty() ? ENOENT : errno));
        return side;
    }
    if (S_ISDIR(status.st_mode)) {
        side.failure = failureMessage(path, QStringLiteral("it is a folder"));
        return side;
    }
    if (!S_ISREG(status.st_mode)) {
        side.failure = failureMessage(path, QStringLiteral("it is not a regular file (a pipe, device or socket)"));
        return side;
    }
    if (const QString problem = readabilityProblem(encoded); !problem.isEmpty()) {
        side.failure = failureMessage(path, problem);
        return side;
    }
    if (status.st_size > kMaxTextFileBytes) {
        side.failure = failureMessage(
            path, QStringLiteral("it is too large to compare as text (%1)").arg(ZPFormat::formatBytes(status.st_size)));
        return side;
    }
    // Must be computed exactly as in ofPath, because the two are compared for equality: 2 s and 5
    // ns give 2000000005.
    side.stamp = ZPFileStamp{qint64(status.st_size),
                             qint64(status.st_mtim.tv_sec) * 1'000'000'000 + qint64(status.st_mtim.tv_nsec)};
    side.text = ZPDocumentText::plainTextFromURL(url, &side.kind);
    // Binary data leaves text empty without setting failure. Neither it nor a document gets a
    // detected format; both keep the default one.
    if (side.text && !ZPDocumentText::isDocumentURL(url)) {
        const ZPFileContent file(url);
        if (file.isOpen())
            side.format = ZPTextFileFormat::detect(file.bytes(), side.kind);
    }
    return side;
}
