#pragma once

#include <string>
#include <string_view>
#include <vector>

// The subcommands of zephyne-cli with the full engine, in a module beside the
// program (or in its installed module folder) that is opened only when a run
// needs it, so that the runs answered without it never load Qt.
class ZPCommandsModule
{
public:
    // Runs the whole command line in the module and returns its exit status;
    // 2 with a line on standard error when the module cannot be opened.
    static int run(int argc, char **argv);

    // Where a module of zephyne-cli may lie, in the order to look: beside the
    // program in a build, in the module folder once installed.
    static std::vector<std::string> candidatesFor(std::string_view fileName);
};
