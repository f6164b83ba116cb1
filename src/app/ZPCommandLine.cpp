/*
 * Turns the program's arguments into a request with absolute file URLs or an error message.
 * parse() separates options from operands and hands the operands to comparison() or duplicates(),
 * which check them on disk. The first problem found ends the work with an Error request that
 * carries no locations.
 */
#include "app/ZPCommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace {

// `zephyne A B` compares at most a pair.
constexpr qsizetype kMaxComparedOperands = 2;

QString quoted(const QString &path)
{
    return QStringLiteral("“%1”").arg(path);
}

// A relative path is resolved against the current directory, so the URL stays right if that
// directory changes later.
QUrl locationOf(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

// Gives the first path that does not exist, so the message names one culprit; a link to a missing
// target counts as missing. Callers read an empty result as nothing missing.
QString firstMissing(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

QString ZPCommandLine::usage()
{
    return QStringLiteral("Usage: zephyne [FILE FILE | FOLDER FOLDER]\n"
                          "       zephyne --duplicates FOLDER...\n");
}

ZPCommandLine ZPCommandLine::error(const QString &message)
{
    ZPCommandLine commandLine;
    commandLine.m_request = Request::Error;
    commandLine.m_errorMessage = message;
    return commandLine;
}

ZPCommandLine ZPCommandLine::parse(const QStringList &arguments)
{
    QStringList operands;
    bool scansDuplicates = false;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // After the first "--" everything is an operand, so `--duplicates -- -old` scans a folder
        // named -old. Before it, --duplicates may stand anywhere among the operands, and a lone
        // "-" is an operand because of the length check.
        if (!optionsEnded && argument == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && argument == QLatin1String("--duplicates"))
            scansDuplicates = true;
        else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return error(QStringLiteral("Zephyne does not know the option %1.").arg(quoted(argument)));
        else
            operands.append(argument);
    }
    return scansDuplicates ? duplicates(operands) : comparison(operands);
}

ZPCommandLine ZPCommandLine::comparison(const QStringList &paths)
{
    if (paths.isEmpty())
        return {};
    if (paths.size() > kMaxComparedOperands)
        return error(QStringLiteral("Zephyne compares two files or two folders, but %1 paths were given.")
                         .arg(paths.size()));
    if (const QString missing = firstMissing(paths); !missing.isEmpty())
        return error(QStringLiteral("%1 cannot be opened because it does not exist.").arg(quoted(missing)));
    // A single path is accepted and decides the kind alone. Whatever is not a folder is treated as
    // a file.
    const bool firstIsFolder = QFileInfo(paths.first()).isDir();
    if (paths.size() == 2 && QFileInfo(paths.last()).isDir() != firstIsFolder) {
        const QString folder = firstIsFolder ? paths.first() : paths.last();
        const QString file = firstIsFolder ? paths.last() : paths.first();
        // Both names go into one arg() call; with chained calls, a "%2" inside the first path
        // would be taken for a placeholder.
        return error(QStringLiteral("%1 is a folder and %2 is a file. Zephyne compares two files or two folders.")
                         .arg(quoted(folder), quoted(file)));
    }
    ZPCommandLine commandLine;
    commandLine.m_request = firstIsFolder ? Request::CompareFolders : Request::CompareFiles;
    for (const QString &path : paths)
        commandLine.m_locations.append(locationOf(path));
    return commandLine;
}

ZPCommandLine ZPCommandLine::duplicates(const QStringList &paths)
{
    if (paths.isEmpty())
        return error(QStringLiteral("--duplicates needs at least one folder to scan."));
    if (const QString missing = firstMissing(paths); !missing.isEmpty())
        return error(QStringLiteral("%1 cannot be scanned because it does not exist.").arg(quoted(missing)));
    ZPCommandLine commandLine;
    commandLine.m_request = Request::ScanDuplicates;
    // Existence was checked for the whole list first, so a missing path is reported before a path
    // that is not a folder. One bad path rejects the complete request.
    for (const QString &path : paths) {
        if (!QFileInfo(path).isDir())
            return error(QStringLiteral("%1 cannot be scanned because it is not a folder.").arg(quoted(path)));
        commandLine.m_locations.append(locationOf(path));
    }
    return commandLine;
}
