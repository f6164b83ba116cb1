/*
 * Loads libheif on the first call of loaded() and fills one function pointer per listed function.
 * The outcome, failure included, is kept for the whole run.
 */
#include "extract/ZPHeifLibrary.h"

#include <dlfcn.h>

namespace {

// The shared object of the major version the program was built against.
constexpr char kLibraryName[] = "libheif.so.1";

} // namespace

const ZPHeifLibrary *ZPHeifLibrary::loaded()
{
    static const ZPHeifLibrary *const library = [] {
        auto *candidate = new ZPHeifLibrary;
        if (candidate->open())
            return const_cast<const ZPHeifLibrary *>(candidate);
        delete candidate;
        return static_cast<const ZPHeifLibrary *>(nullptr);
    }();
    return library;
}

bool ZPHeifLibrary::open()
{
    void *handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    bool isComplete = true;
// Inside the class the bare name is the member pointer, while ::name is libheif's declaration that
// supplies its type. One symbol not found makes open() fail.
#define ZP_HEIF_RESOLVE(name)                                                                                          \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                               \
    isComplete = isComplete && name;
    ZP_HEIF_FUNCTIONS(ZP_HEIF_RESOLVE)
#undef ZP_HEIF_RESOLVE
    return isComplete;
}
