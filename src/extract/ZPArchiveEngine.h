#pragma once

#include "extract/ZPArchiveListing.h"
#include "extract/ZPFileAttributeRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Archives: telling them from other files. Every operation is stateless and
// safe on any thread.
class ZPArchiveEngine
{
public:
    static const QSet<QString> &archiveExtensions();
    // The identifiers of archive types, in the order they are tried.
    static const QStringList &archiveTypeIdentifiers();

    // The first bytes of a regular file (fewer when it is shorter); none when
    // it cannot be opened for reading or is not a regular file (a fifo or a
    // device is never opened: reading one could block or have effects).
    static std::optional<QByteArray> headerFromURL(const QUrl &url, qint64 length);

    // Never true for documents and media; otherwise the compound suffixes, the
    // extension list, the type identifier, then the magic numbers decide.
    static bool isArchiveURL(const QUrl &url);

    // Archive listings: ZIP central directory, ustar headers, a lone gzip
    // member, and libarchive for the rest (compressed TAR, 7z, RAR, cpio, ar,
    // ISO images, single compressed files).
    static ZPArchiveListing listingForURL(const QUrl &url);
    static ZPArchiveListing zipListingFromData(QByteArrayView data);
    static bool looksLikeTar(QByteArrayView data);
    static ZPArchiveListing tarListingFromData(QByteArrayView data);
    // Octal digits of a TAR number field; NUL and space are skipped, any
    // other byte ends the number.
    static quint64 octalFrom(QByteArrayView field, qsizetype length);
    static ZPArchiveListing gzipSingleListingFromData(QByteArrayView data, const QString &name);
    // The listing of any format libarchive reads; its complaint, else "tar
    // could not list this archive", when it cannot.
    static ZPArchiveListing listingUsingTarAtURL(const QUrl &url);

    // Whether a file that is neither a document, media nor an archive reads
    // as text; both read the whole file.
    static bool isPlainTextURL(const QUrl &url);
    static bool isOtherFileURL(const QUrl &url);

    // The file-system facts of a file as labelled rows.
    static QList<ZPFileAttributeRow> attributeRowsForURL(const QUrl &url);
    static QString posixString(quint32 permissions);
    static QString formatDateTime(const std::optional<QDateTime> &date);
};
