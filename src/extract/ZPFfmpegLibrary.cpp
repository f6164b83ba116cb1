/*
 * Loads the FFmpeg libraries at run time and resolves the needed functions into members of one
 * shared object. Either everything is found and loaded() returns that object, or it returns null.
 */
#include "extract/ZPFfmpegLibrary.h"

#include <QByteArray>

#include <dlfcn.h>

namespace {

// The shared objects of the major versions the program was built against.
const QByteArray kLibraryNames[] = {
    "libavutil.so." + QByteArray::number(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." + QByteArray::number(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." + QByteArray::number(LIBAVFORMAT_VERSION_MAJOR),
};

void *symbolIn(void *const (&handles)[3], const char *name)
{
    // The first library that has the symbol supplies it, so callers need not know which one that
    // is.
    for (void *handle : handles) {
        if (void *symbol = ::dlsym(handle, name))
            return symbol;
    }
    return nullptr;
}

} // namespace

const ZPFfmpegLibrary *ZPFfmpegLibrary::loaded()
{
    // Runs once, even with several threads calling, and a failure is remembered rather than
    // retried. The object is never deleted after success, so its pointers stay valid.
    static const ZPFfmpegLibrary *const library = [] {
        auto *candidate = new ZPFfmpegLibrary;
        if (candidate->open())
            return const_cast<const ZPFfmpegLibrary *>(candidate);
        delete candidate;
        return static_cast<const ZPFfmpegLibrary *>(nullptr);
    }();
    return library;
}

bool ZPFfmpegLibrary::open()
{
    void *handles[3] = {};
    for (size_t index = 0; index < std::size(kLibraryNames); ++index) {
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
        handles[index] = ::dlopen(kLibraryNames[index].constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handles[index])
            return false;
    }
    void *const(&opened)[3] = handles;
    bool isComplete = true;
// The pointer type comes from the FFmpeg header's declaration. One missing function leaves
// isComplete false for good.
#define ZP_FFMPEG_RESOLVE(name)                                                                                        \
    name = reinterpret_cast<decltype(&::name)>(symbolIn(opened, #name));                                              \
    isComplete = isComplete && name;
    ZP_FFMPEG_FUNCTIONS(ZP_FFMPEG_RESOLVE)
#undef ZP_FFMPEG_RESOLVE
    return isComplete;
}
