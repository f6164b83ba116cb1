#pragma once

#include <QMimeType>
#include <QStringView>
#include <QUrl>

// A file's type identifier and its conformance, answered from the file's name
// through the shared MIME database. Identifiers are the reverse-DNS names the
// kind tests use ("public.image", "com.adobe.pdf", ...); each maps to MIME
// types, and a file conforms when its MIME type is, or inherits, one of them.
// Nothing here reads a file's content.
class ZPTypeIdentifier
{
public:
    // The file's MIME type, found by its name; invalid when the file does not
    // exist (a file without a type has no identifier).
    static QMimeType mimeTypeForURL(const QUrl &url);

    // Whether a file of this MIME type conforms to the identifier. An invalid
    // type and an identifier without MIME types conform to nothing.
    static bool conforms(const QMimeType &type, QStringView identifier);
};
