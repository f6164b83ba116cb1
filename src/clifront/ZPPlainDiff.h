#pragma once

#include <optional>

// `zephyne-cli diff` of two plain text files, answered without the full
// engine: without Qt, the MIME database or the text reader. It takes a run
// only when the answer is certainly the full engine's own: both operands are
// regular files that the engine would read as plain text by their names, and
// whose lines compare as their bytes do (see ZPPlainTextFile); no option but
// --plain and --color. Everything else, errors included, is left to the
// subcommands module.
class ZPPlainDiff
{
public:
    // words: the arguments after "diff". The exit status when the run was
    // answered here; nothing when it must go to the subcommands module.
    static std::optional<int> run(int count, char **words);
};
