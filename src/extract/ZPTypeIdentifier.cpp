#include "extract/ZPTypeIdentifier.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

struct IdentifierMimeType {
    QLatin1StringView identifier;
    // A MIME type name, or "image/*" and the like for every type of one
    // top-level media type.
    QLatin1StringView mimeType;
};

// The one table from the identifiers the kind tests name to MIME types.
// "com.apple.rtfd" has no row: that format is a folder with no MIME type here,
// and its extension alone decides.
constexpr IdentifierMimeType kIdentifierMimeTypes[] = {
    {QLatin1StringView("public.image"), QLatin1StringView("image/*")},
    {QLatin1StringView("public.audio"), QLatin1StringView("audio/*")},
    {QLatin1StringView("public.movie"), QLatin1StringView("video/*")},
    {QLatin1StringView("public.video"), QLatin1StringView("video/*")},
    {QLatin1StringView("com.adobe.pdf"), QLatin1StringView("application/pdf")},
    {QLatin1StringView("com.microsoft.word.doc"), QLatin1StringView("application/msword")},
    {QLatin1StringView("org.openxmlformats.wordprocessingml.document"),
     QLatin1StringView("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
    {QLatin1StringView("org.oasis-open.opendocument.text"), QLatin1StringView("application/vnd.oasis.opendocument.text")},
    {QLatin1StringView("public.rtf"), QLatin1StringView("application/rtf")},
    {QLatin1StringView("com.apple.iwork.pages.pages"), QLatin1StringView("application/vnd.apple.pages")},
    {QLatin1StringView("public.html"), QLatin1StringView("text/html")},
    {QLatin1StringView("org.idpf.epub-container"), QLatin1StringView("application/epub+zip")},
    {QLatin1StringView("public.zip-archive"), QLatin1StringView("application/zip")},
    {QLatin1StringView("com.pkware.zip-archive"), QLatin1StringView("application/zip")},
    {QLatin1StringView("public.tar-archive"), QLatin1StringView("application/x-tar")},
    {QLatin1StringView("org.gnu.gnu-zip-archive"), QLatin1StringView("application/gzip")},
    {QLatin1StringView("org.7-zip.7-zip-archive"), QLatin1StringView("application/x-7z-compressed")},
    {QLatin1StringView("com.rarlab.rar-archive"), QLatin1StringView("application/vnd.rar")},
    {QLatin1StringView("com.apple.disk-image"), QLatin1StringView("application/x-apple-diskimage")},
    {QLatin1StringView("public.iso-image"), QLatin1StringView("application/x-cd-image")},
    {QLatin1StringView("org.gnu.gnu-zip-tar-archive"), QLatin1StringView("application/x-compressed-tar")},
};

bool belongsToMediaType(const QMimeType &type, QStringView topLevelPrefix)
{
    if (type.name().startsWith(topLevelPrefix))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(),
                       [&](const QString &ancestor) { return ancestor.startsWith(topLevelPrefix); });
}

bool matches(const QMimeType &type, QLatin1StringView mimeType)
{
    if (mimeType.endsWith(QLatin1StringView("/*")))
        return belongsToMediaType(type, QString(mimeType.chopped(1)));
    return type.inherits(QString(mimeType));
}

} // namespace

QMimeType ZPTypeIdentifier::mimeTypeForURL(const QUrl &url)
{
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return QMimeType();
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

bool ZPTypeIdentifier::conforms(const QMimeType &type, QStringView identifier)
{
    if (!type.isValid())
        return false;
    for (const IdentifierMimeType &row : kIdentifierMimeTypes) {
        if (identifier == row.identifier && matches(type, row.mimeType))
            return true;
    }
    return false;
}
