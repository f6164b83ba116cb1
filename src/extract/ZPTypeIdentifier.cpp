#include "extract/ZPTypeIdentifier.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

#include <algorithm>
#include <iterator>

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

constexpr qsizetype kRowCount = qsizetype(std::size(kIdentifierMimeTypes));
static_assert(kRowCount <= 32, "row sets are kept in 32-bit masks");

bool matchesRow(const QString &name, const QStringList &ancestors, QLatin1StringView mimeType)
{
    if (mimeType.endsWith(QLatin1StringView("/*"))) {
        const QLatin1StringView prefix = mimeType.chopped(1);
        return name.startsWith(prefix)
            || std::any_of(ancestors.cbegin(), ancestors.cend(), [&](const QString &ancestor) { return ancestor.startsWith(prefix); });
    }
    return name == mimeType || ancestors.contains(mimeType);
}

// The rows of the table that a MIME type matches: itself or an ancestor is
// the row's type, or of the row's top-level media type.
quint32 matchingRows(const QMimeType &type)
{
    const QString name = type.name();
    const QStringList ancestors = type.allAncestors();
    quint32 rows = 0;
    for (qsizetype row = 0; row < kRowCount; ++row) {
        if (matchesRow(name, ancestors, kIdentifierMimeTypes[row].mimeType))
            rows |= 1u << row;
    }
    return rows;
}

// The MIME database answers ancestry under a global lock; a scan asks about
// the same few types again and again, so each thread remembers the answers.
quint32 cachedMatchingRows(const QMimeType &type)
{
    thread_local QHash<QString, quint32> rowsByTypeName;
    const auto found = rowsByTypeName.constFind(type.name());
    if (found != rowsByTypeName.constEnd())
        return *found;
    const quint32 rows = matchingRows(type);
    rowsByTypeName.insert(type.name(), rows);
    return rows;
}

quint32 rowsOfIdentifier(QStringView identifier)
{
    quint32 rows = 0;
    for (qsizetype row = 0; row < kRowCount; ++row) {
        if (identifier == kIdentifierMimeTypes[row].identifier)
            rows |= 1u << row;
    }
    return rows;
}

struct RememberedLookup {
    int openScopes = 0;
    QString path;
    QMimeType type;
};

RememberedLookup &rememberedLookup()
{
    thread_local RememberedLookup lookup;
    return lookup;
}

QMimeType lookUp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QMimeType();
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

} // namespace

ZPTypeIdentifier::LookupScope::LookupScope()
{
    ++rememberedLookup().openScopes;
}

ZPTypeIdentifier::LookupScope::~LookupScope()
{
    RememberedLookup &lookup = rememberedLookup();
    if (--lookup.openScopes == 0) {
        lookup.path.clear();
        lookup.type = QMimeType();
    }
}

QMimeType ZPTypeIdentifier::mimeTypeForURL(const QUrl &url)
{
    const QString path = url.toLocalFile();
    RememberedLookup &lookup = rememberedLookup();
    if (lookup.openScopes == 0)
        return lookUp(path);
    if (lookup.path != path) {
        lookup.type = lookUp(path);
        lookup.path = path;
    }
    return lookup.type;
}

bool ZPTypeIdentifier::conforms(const QMimeType &type, QStringView identifier)
{
    if (!type.isValid())
        return false;
    return (cachedMatchingRows(type) & rowsOfIdentifier(identifier)) != 0;
}
