/*
 * Finds a shared library near the running executable, opens it with dlopen and hands it the
 * unchanged command line. The first candidate path that exists settles the run: if it fails to
 * load or has no entry point, the later path is not tried.
 */
#include "clifront/ZPCommandsModule.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr int kExitTrouble = 2;
constexpr char kModuleName[] = "libzephyne_cli_commands.so";
constexpr char kEntryPoint[] = "zephyneCliMain";

using Entry = int (*)(int, char **);

std::string programFolder()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string program(path, size_t(length));
    return program.substr(0, program.rfind('/'));
}

} // namespace

std::vector<std::string> ZPCommandsModule::candidatesFor(std::string_view fileName)
{
    const std::string folder = programFolder();
    const std::string name(fileName);
    // The literals join around the macro at compile time, so it must expand to a string literal.
    return {folder + '/' + name, folder + "/../" ZEPHYNE_INSTALL_MODULE_DIR "/" + name};
}

int ZPCommandsModule::run(int argc, char **argv)
{
    const std::vector<std::string> candidates = candidatesFor(kModuleName);
    for (const std::string &candidate : candidates) {
        if (::access(candidate.c_str(), F_OK) != 0)
            continue;
        // The handle is not closed, since the entry function runs from the module's own code.
        void *module = ::dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "zephyne-cli: %s\n", ::dlerror());
            return kExitTrouble;
        }
        const auto entry = reinterpret_cast<Entry>(::dlsym(module, kEntryPoint));
        if (!entry) {
            std::fprintf(stderr, "zephyne-cli: %s: it lacks the entry point of this version of zephyne-cli\n",
                         candidate.c_str());
            return kExitTrouble;
        }
        return entry(argc, argv);
    }
    // Reached when no candidate exists; the last one, cut at its final slash, names the install
    // folder.
    std::fprintf(stderr, "zephyne-cli: %s: the module is missing beside zephyne-cli and in %s\n", kModuleName,
                 candidates.back().substr(0, candidates.back().rfind('/')).c_str());
    return kExitTrouble;
}
