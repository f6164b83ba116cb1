/*
 * Gives access to libarchive through a table of function pointers that carry libarchive's own
 * names. One macro list names the functions; it is expanded here to declare the members and again
 * in open() to resolve them, so the two stay in step. A caller asks loaded() for the table, checks
 * it for nullptr and then calls through it. The table is handed out const, so its pointers do not
 * change once it is open.
 */
#pragma once

#include <archive.h>
#include <archive_entry.h>

// libarchive, opened the first time an archive other than ZIP or TAR is
// listed rather than when the program starts: with the compression and XML
// libraries it depends on it is a dozen shared objects that most runs of the
// program never need. The functions are libarchive's own, of the version the
// program was built against.
class ZPArchiveLibrary
{
public:
    // The opened library, or nullptr when it is not installed.
    static const ZPArchiveLibrary *loaded();

// A further libarchive function needs only a line here, provided the two headers above declare it,
// since its type is taken from there. Each name is required: if the installed library lacks one,
// open() fails and loaded() gives nullptr, so no format can be read through it. The macro stays
// defined because open() expands it again.
#define ZP_ARCHIVE_FUNCTIONS(X)                                                                                        \
    X(archive_read_new)                                                                                               \
    X(archive_read_free)                                                                                              \
    X(archive_read_support_filter_all)                                                                                \
    X(archive_read_support_format_7zip)                                                                               \
    X(archive_read_support_format_ar)                                                                                 \
    X(archive_read_support_format_cab)                                                                                \
    X(archive_read_support_format_cpio)                                                                               \
    X(archive_read_support_format_iso9660)                                                                            \
    X(archive_read_support_format_lha)                                                                                \
    X(archive_read_support_format_rar)                                                                                \
    X(archive_read_support_format_rar5)                                                                               \
    X(archive_read_support_format_tar)                                                                                \
    X(archive_read_support_format_warc)                                                                               \
    X(archive_read_support_format_xar)                                                                                \
    X(archive_read_support_format_zip)                                                                                \
    X(archive_read_support_format_raw)                                                                                \
    X(archive_read_open_filename)                                                                                     \
    X(archive_read_next_header)                                                                                       \
    X(archive_read_data)                                                                                              \
    X(archive_error_string)                                                                                           \
    X(archive_filter_count)                                                                                           \
    X(archive_filter_code)                                                                                            \
    X(archive_entry_pathname_utf8)                                                                                    \
    X(archive_entry_pathname)                                                                                         \
    X(archive_entry_filetype)                                                                                         \
    X(archive_entry_size_is_set)                                                                                      \
    X(archive_entry_size)

// For archive_read_new this declares a member of that name with the type of a pointer to the
// global function. The leading :: reaches libarchive's declaration and not the member, and
// decltype does not evaluate its operand, so the declaration itself needs no symbol at link time.
#define ZP_ARCHIVE_MEMBER(name) decltype(&::name) name = nullptr;
    ZP_ARCHIVE_FUNCTIONS(ZP_ARCHIVE_MEMBER)
#undef ZP_ARCHIVE_MEMBER

private:
    // Private, so that code elsewhere cannot make a table whose pointers are still null.
    ZPArchiveLibrary() = default;
    // True only when the library opened and every listed function was found. After false some
    // pointers may be set and others null, so the object must be discarded, as loaded() does.
    bool open();
};
