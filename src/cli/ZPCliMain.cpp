#include "cli/ZPCliCommands.h"
#include "cli/ZPCliOutput.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <cstdio>

#include <malloc.h>

namespace {

struct Subcommand {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &words);
};

const Subcommand kSubcommands[] = {
    {"diff", "compare two files line by line", runDiffCommand},
    {"folders", "compare two folder trees", runFoldersCommand},
    {"duplicates", "find files with identical content in folders", runDuplicatesCommand},
    {"text", "print the plain text of a file", runTextCommand},
    {"kind", "print how a file is classified", runKindCommand},
    {"archive", "list the entries of an archive", runArchiveCommand},
    {"meta", "print the facts and attributes of a file", runMetaCommand},
};

QByteArray usage()
{
    QByteArray text = "Usage: zephyne-cli SUBCOMMAND [OPTIONS] ARGUMENTS...\n"
                      "Compares files and folder trees and finds duplicate files, "
                      "with the engines of the Zephyne desktop application.\n\n"
                      "Subcommands:\n";
    for (const Subcommand &subcommand : kSubcommands)
        text += QByteArray("  ") + QByteArray(subcommand.name).leftJustified(12) + subcommand.summary + '\n';
    text += "\nEvery subcommand takes --help. Exit status: 0 success or no difference, "
            "1 differences found, 2 trouble.\n";
    return text;
}

// Standard error carries the tool's own lines only: Qt's diagnostics (such
// as the offscreen platform's note on a missing runtime folder) are dropped.
void dropQtMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

QStringList wordsAfter(int argc, char **argv, int first)
{
    QStringList words;
    words.reserve(argc);
    for (int index = first; index < argc; ++index)
        words.append(QString::fromLocal8Bit(argv[index]));
    return words;
}

// Blocks of this size and more are mapped on their own and given back to the
// system when freed. glibc's default bound rises as such blocks are freed, so
// the alignment's tables of a large comparison, once freed, stayed resident
// beside the rows built after them.
constexpr int kOwnMappingBytes = 4 << 20;

} // namespace

// The whole command line, program name first; the program's front end calls
// this when it does not answer a run itself.
extern "C" __attribute__((visibility("default"))) int zephyneCliMain(int argc, char **argv)
{
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    // Qt takes the first thread that uses it for the main thread. The
    // commands read files on worker threads too, so this thread registers
    // first; otherwise a worker could win, and when it ended the real main
    // thread's data would be held by nothing Qt keeps.
    QThread::currentThread();
    qInstallMessageHandler(dropQtMessage);
    if (argc < 2) {
        std::fputs(usage().constData(), stderr);
        return ZPCliOutput::kExitTrouble;
    }
    const QString first = QString::fromLocal8Bit(argv[1]);
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        ZPCliOutput::writeOut(usage());
        return ZPCliOutput::kExitSuccess;
    }
    if (first == QLatin1String("--version")) {
        ZPCliOutput::writeOut(QByteArray("zephyne-cli ") + ZEPHYNE_VERSION + '\n');
        return ZPCliOutput::kExitSuccess;
    }
    for (const Subcommand &subcommand : kSubcommands) {
        if (first == QLatin1String(subcommand.name))
            return subcommand.run(wordsAfter(argc, argv, 2));
    }
    ZPCliOutput::reportError(QStringLiteral("unknown subcommand \"%1\"; see zephyne-cli --help").arg(first));
    return ZPCliOutput::kExitTrouble;
}
