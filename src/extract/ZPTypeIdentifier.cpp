/*
 * Decides whether a MIME type conforms to an identifier by turning both into bit masks over the
 * rows of one table and intersecting them. The type's mask comes from its name and its ancestors
 * and is remembered per thread; the identifier's is gathered from the table on every call. The
 * MIME type itself is found from a local path, and while a LookupScope is open the last path and
 * its answer are reused. That memory is thread-local, so a scope helps only calls made on the
 * thread that opened it.
 */
#include "extract/ZPTypeIdentifier.h"

#include "extract/ZPKindTypes.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

#include <algorithm>
#include <iterator>

namespace {

constexpr const auto &kIdentifierMimeTypes = ZPKindTypes::identifierMimeTypes;
constexpr qsizetype kRowCount = qsizetype(std::size(kIdentifierMimeTypes));
// A row index of 32 would make 1u << row undefined, so a longer table needs wider masks in both
// mask functions.
static_assert(kRowCount <= 32, "row sets are kept in 32-bit masks");

bool matchesRow(const QString &name, const QStringList &ancestors, std::string_view mimeTypeName)
{
    const QLatin1StringView mimeType(mimeTypeName.data(), qsizetype(mimeTypeName.size()));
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
    // A type that matches no row is stored too, with the mask 0, so it is not worked out again.
    if (found != rowsByTypeName.constEnd())
        return *found;
    const quint32 rows = matchingRows(type);
    rowsByTypeName.insert(type.name(), rows);
    return rows;
}

quint32 rowsOfIdentifier(QStringView identifier)
{
    // The scan does not stop at the first hit, because an identifier may stand in several rows. An
    // unknown one leaves 0, which intersects with nothing.
    quint32 rows = 0;
    for (qsizetype row = 0; row < kRowCount; ++row) {
        const std::string_view rowIdentifier = kIdentifierMimeTypes[row].identifier;
        if (identifier == QLatin1StringView(rowIdentifier.data(), qsizetype(rowIdentifier.size())))
            rows |= 1u << row;
    }
    return rows;
}

struct RememberedLookup {
    // Scopes may nest: closing an inner one keeps the remembered answer for the outer one.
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
        // Forgetting with the outermost scope keeps a later scope from getting an answer found
        // before the file was created or removed.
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
    // An empty path equals the cleared one and so gets the invalid type, the same answer lookUp
    // would give.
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
