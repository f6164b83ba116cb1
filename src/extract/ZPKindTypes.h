#pragma once

#include <string_view>

// The one table from the type identifiers the kind tests name to MIME types.
// Every row is a document, medium or archive kind. The engine's
// ZPTypeIdentifier matches files' MIME types against it, and zephyne-cli's
// front end, which runs without Qt, reads the same rows.
// "com.apple.rtfd" has no row: that format is a folder with no MIME type here,
// and its extension alone decides.
namespace ZPKindTypes {

struct IdentifierMimeType {
    std::string_view identifier;
    // A MIME type name, or "image/*" and the like for every type of one
    // top-level media type.
    std::string_view mimeType;
};

inline constexpr IdentifierMimeType identifierMimeTypes[] = {
    {"public.image", "image/*"},
    {"public.audio", "audio/*"},
    {"public.movie", "video/*"},
    {"public.video", "video/*"},
    {"com.adobe.pdf", "application/pdf"},
    {"com.microsoft.word.doc", "application/msword"},
    {"org.openxmlformats.wordprocessingml.document",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"org.oasis-open.opendocument.text", "application/vnd.oasis.opendocument.text"},
    {"public.rtf", "application/rtf"},
    {"com.apple.iwork.pages.pages", "application/vnd.apple.pages"},
    {"public.html", "text/html"},
    {"org.idpf.epub-container", "application/epub+zip"},
    {"public.zip-archive", "application/zip"},
    {"com.pkware.zip-archive", "application/zip"},
    {"public.tar-archive", "application/x-tar"},
    {"org.gnu.gnu-zip-archive", "application/gzip"},
    {"org.7-zip.7-zip-archive", "application/x-7z-compressed"},
    {"com.rarlab.rar-archive", "application/vnd.rar"},
    {"com.apple.disk-image", "application/x-apple-diskimage"},
    {"public.iso-image", "application/x-cd-image"},
    {"org.gnu.gnu-zip-tar-archive", "application/x-compressed-tar"},
};

} // namespace ZPKindTypes
