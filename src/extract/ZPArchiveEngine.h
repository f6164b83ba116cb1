#pragma once

#include <QByteArray>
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
};
