#pragma once

#include <string_view>

// The lowercase file-name extensions that decide a file's kind before its
// content is read: documents, media and archives. The kind tests of the
// engine build their sets from these tables, and zephyne-cli's front end,
// which runs without Qt, reads the same ones.
namespace ZPKindExtensions {

inline constexpr std::string_view documents[] = {
    "pdf", "rtf", "rtfd", "doc", "docx", "dot", "dotx", "docm", "odt", "ott",
    "fodt", "pages", "html", "htm", "xhtml", "webarchive", "epub", "wpd", "abw",
};

inline constexpr std::string_view images[] = {
    "png", "jpg", "jpeg", "gif", "webp", "tif", "tiff", "bmp", "ico", "heic", "heif", "dng",
    "raw", "cr2", "cr3", "nef", "arw", "orf", "rw2", "raf", "srw", "svg", "psd", "jp2",
};

inline constexpr std::string_view audio[] = {
    "mp3", "aac", "m4a", "wav", "flac", "aiff", "aif", "ogg", "wma", "caf", "opus", "amr", "m4r",
};

inline constexpr std::string_view video[] = {
    "mp4", "mov", "m4v", "avi", "mkv", "wmv", "flv", "webm", "mpeg", "mpg", "mts", "m2ts", "3gp",
};

inline constexpr std::string_view archives[] = {
    "zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "tbz", "tbz2", "xz",
    "txz", "lz", "lzma", "dmg", "iso", "cab", "ar", "cpio", "zst",
};

// Archive names whose last extension alone does not tell them apart, matched
// at the end of the lowercase file name.
inline constexpr std::string_view compoundArchiveSuffixes[] = {
    ".tar.gz", ".tar.bz2", ".tar.xz",
};

} // namespace ZPKindExtensions
