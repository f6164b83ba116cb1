#pragma once

#include <QStringList>

// One entry point per subcommand: takes the words after the subcommand's name
// and returns the exit status.
int runDiffCommand(const QStringList &words);
int runFoldersCommand(const QStringList &words);
int runDuplicatesCommand(const QStringList &words);
int runTextCommand(const QStringList &words);
int runKindCommand(const QStringList &words);
int runArchiveCommand(const QStringList &words);
int runMetaCommand(const QStringList &words);
