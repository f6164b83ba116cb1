/*
 * Opens libarchive and looks up its functions once per process, handing out either a complete
 * table of pointers or nullptr.
 */
#include "extract/ZPArchiveLibrary.h"

#include <dlfcn.h>

namespace {

// The shared object of the major version the program was built against.
constexpr char kLibraryName[] = "libarchive.so.13";

} // namespace

const ZPArchiveLibrary *ZPArchiveLibrary::loaded()
{
    // A local static is initialised once even when threads arrive together, and a failed attempt
    // is kept as nullptr, not repeated.
    static const ZPArchiveLibrary *const library = [] {
        auto *candidate = new ZPArchiveLibrary;
        if (candidate->open())
            return const_cast<const ZPArchiveLibrary *>(candidate);
        delete candidate;
        return static_cast<const ZPArchiveLibrary *>(nullptr);
    }();
    return library;
}

bool ZPArchiveLibrary::open()
{
    void *handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    // One missing symbol is enough to make this false.
    bool isComplete = true;
#define ZP_ARCHIVE_RESOLVE(name)                                                                                       \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                               \
    isComplete = isComplete && name;
    ZP_ARCHIVE_FUNCTIONS(ZP_ARCHIVE_RESOLVE)
#undef ZP_ARCHIVE_RESOLVE
    return isComplete;
}
