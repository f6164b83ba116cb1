#include "clifront/ZPCommandsModule.h"
#include "clifront/ZPPlainDiff.h"

#include <cstdio>
#include <cstring>
#include <optional>

// The program's front end: it answers what it can without Qt (the version,
// and diffs of plain text files) and hands every other run to the module
// that holds the subcommands.
int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zephyne-cli " ZEPHYNE_VERSION "\n", stdout);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "diff") == 0) {
        if (const std::optional<int> status = ZPPlainDiff::run(argc - 2, argv + 2))
            return *status;
    }
    return ZPCommandsModule::run(argc, argv);
}
