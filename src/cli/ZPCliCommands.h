#pragma once

#include <QStringList>

// One entry point per subcommand: takes the words after the subcommand's name
// and returns the exit status.
int runDiffCommand(const QStringList &words);
int runFoldersCommand(const QStringList &words);
int runDuplicatesCommand(const QStringList &words);
