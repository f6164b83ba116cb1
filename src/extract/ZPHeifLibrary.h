#pragma once

#include <libheif/heif.h>

// libheif, opened the first time a HEIF or AVIF picture's EXIF block is read
// rather than when the program starts: with its codecs it is a dozen shared
// objects that most runs never need. The functions are libheif's own, of the
// version the program was built against.
class ZPHeifLibrary
{
public:
    // The opened library, or nullptr when it is not installed.
    static const ZPHeifLibrary *loaded();

#define ZP_HEIF_FUNCTIONS(X)                                                                                           \
    X(heif_context_alloc)                                                                                             \
    X(heif_context_free)                                                                                              \
    X(heif_context_read_from_file)                                                                                    \
    X(heif_context_get_primary_image_handle)                                                                          \
    X(heif_image_handle_release)                                                                                      \
    X(heif_image_handle_get_list_of_metadata_block_IDs)                                                               \
    X(heif_image_handle_get_metadata_size)                                                                            \
    X(heif_image_handle_get_metadata)

#define ZP_HEIF_MEMBER(name) decltype(&::name) name = nullptr;
    ZP_HEIF_FUNCTIONS(ZP_HEIF_MEMBER)
#undef ZP_HEIF_MEMBER

private:
    ZPHeifLibrary() = default;
    bool open();
};
