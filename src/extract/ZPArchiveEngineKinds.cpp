/*
 * Decides whether a file is an archive. isArchiveURL first rules out documents and media, then
 * tries the name, the type and last the leading bytes, and the first test that matches ends the
 * search. headerFromURL supplies those bytes and refuses anything but a regular file. The tables
 * of extensions and identifiers are built on first use and not changed afterwards, so threads can
 * share them.
 */
#include "extract/ZPArchiveEngine.h"

#include "extract/ZPDocumentText.h"
#include "extract/ZPKindExtensions.h"
#include "extract/ZPTypeIdentifier.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The magic-number test reads this many leading bytes.
constexpr qint64 kMagicProbeBytes = 8;
// Fewer leading bytes than this match no magic number.
constexpr qsizetype kMagicMinimumBytes = 4;

struct MagicNumber {
    QByteArrayView prefix;
    // Can be more than the prefix: RAR has a prefix of 6 bytes but needs 8 to match.
    qsizetype minimumBytes;
};

constexpr MagicNumber kMagicNumbers[] = {
    {QByteArrayView("\x1F\x8B", 2), 4},
    {QByteArrayView("Rar!\x1A\x07", 6), 8},
    {QByteArrayView("7z\xBC\xAF\x27\x1C", 6), 6},
};

bool isZipHeader(QByteArrayView bytes)
{
    if (bytes.size() < 4 || !bytes.startsWith("PK"))
        return false;
    const char third = bytes[2];
    // The third byte tells a ZIP from text that happens to begin with PK: 3 is a local file
    // header, 5 the end record that opens an empty archive, 7 the marker of a split one.
    return third == 3 || third == 5 || third == 7;
}

bool hasArchiveMagicNumber(QByteArrayView bytes)
{
    if (bytes.size() < kMagicMinimumBytes)
        return false;
    if (isZipHeader(bytes))
        return true;
    return std::any_of(std::begin(kMagicNumbers), std::end(kMagicNumbers), [&](const MagicNumber &magic) {
        return bytes.size() >= magic.minimumBytes && bytes.startsWith(magic.prefix);
    });
}

bool hasCompoundArchiveSuffix(const QUrl &url)
{
    // Lower-casing the name makes the match ignore case, as long as the suffixes are stored in
    // lower case.
    const QString name = QFileInfo(url.toLocalFile()).fileName().toLower();
    return std::any_of(std::begin(ZPKindExtensions::compoundArchiveSuffixes),
                       std::end(ZPKindExtensions::compoundArchiveSuffixes), [&](std::string_view suffix) {
                           return name.endsWith(QLatin1StringView(suffix.data(), qsizetype(suffix.size())));
                       });
}

bool conformsToArchiveType(const QUrl &url)
{
    const QMimeType type = ZPTypeIdentifier::mimeTypeForURL(url);
    if (!type.isValid())
        return false;
    const QStringList &identifiers = ZPArchiveEngine::archiveTypeIdentifiers();
    return std::any_of(identifiers.cbegin(), identifiers.cend(),
                       [&](const QString &identifier) { return ZPTypeIdentifier::conforms(type, identifier); });
}

bool isRegularFile(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Opens without blocking, so that a fifo put in the file's place after the
// check below still cannot hang the caller.
int openRegularFileForReading(const QByteArray &path)
{
    struct stat status {};
    // The type is checked before opening because opening a device can itself have effects. stat
    // follows links, so a link to a regular file is accepted.
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // The path may name another file by now, so the opened descriptor is checked again.
    if (descriptor >= 0 && !isRegularFile(descriptor)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

const QSet<QString> &ZPArchiveEngine::archiveExtensions()
{
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const std::string_view name : ZPKindExtensions::archives)
            set.insert(QString::fromLatin1(name.data(), qsizetype(name.size())));
        return set;
    }();
    return extensions;
}

const QStringList &ZPArchiveEngine::archiveTypeIdentifiers()
{
    static const QStringList identifiers = {
        QStringLiteral("public.zip-archive"),
        QStringLiteral("com.pkware.zip-archive"),
        QStringLiteral("public.tar-archive"),
        QStringLiteral("org.gnu.gnu-zip-archive"),
        QStringLiteral("org.7-zip.7-zip-archive"),
        QStringLiteral("com.rarlab.rar-archive"),
        QStringLiteral("com.apple.disk-image"),
        QStringLiteral("public.iso-image"),
        QStringLiteral("org.gnu.gnu-zip-tar-archive"),
    };
    return identifiers;
}

std::optional<QByteArray> ZPArchiveEngine::headerFromURL(const QUrl &url, qint64 length)
{
    const int descriptor = openRegularFileForReading(QFile::encodeName(url.toLocalFile()));
    if (descriptor < 0)
        return std::nullopt;
    // A negative length counts as 0. The buffer starts uninitialized, and the truncate after the
    // loop removes the part that was not filled.
    QByteArray bytes(qsizetype(std::max<qint64>(length, 0)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        // Both the end of the file and a read error stop here, and the bytes read so far are still
        // returned, so callers must check the size.
        if (got <= 0)
            break;
        filled += got;
    }
    ::close(descriptor);
    bytes.truncate(filled);
    return bytes;
}

bool ZPArchiveEngine::isArchiveURL(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    // It needs a name so that it lives until the function returns; an unnamed temporary would end
    // before the tests below.
    const ZPTypeIdentifier::LookupScope oneLookupForAllTests;
    // This goes first because document formats such as DOCX are ZIP files, which the magic numbers
    // would take for archives.
    if (ZPDocumentText::isDocumentURL(url) || ZPDocumentText::isMediaURL(url))
        return false;
    if (hasCompoundArchiveSuffix(url))
        return true;
    if (archiveExtensions().contains(ZPDocumentText::lowercasedExtension(url)))
        return true;
    if (conformsToArchiveType(url))
        return true;
    const std::optional<QByteArray> header = headerFromURL(url, kMagicProbeBytes);
    return header && hasArchiveMagicNumber(*header);
}
