/*
 * Sorts the words of a subcommand into flags, option values and operands, then checks them in
 * stages. parse only applies the grammar and records the first error in the object; forCommand
 * adds the shared options, handles help, checks the operand count and the keep value, and reports
 * errors. forFileCommand builds on it for subcommands with a single file and also checks that the
 * file can be read. A subcommand therefore gets either complete arguments or nothing plus an exit
 * status.
 */
#include "cli/ZPCliArguments.h"

#include "cli/ZPCliOperands.h"
#include "cli/ZPCliOutput.h"

QSet<QString> ZPCliArguments::settingsFlags()
{
    return {QStringLiteral("--ignore-whitespace"), QStringLiteral("--ignore-case"),
            QStringLiteral("--include-hidden"), QStringLiteral("--follow-symlinks")};
}

ZPCliArguments ZPCliArguments::parse(const QStringList &words, const Grammar &grammar)
{
    ZPCliArguments arguments;
    bool onlyOperandsFollow = false;
    for (qsizetype index = 0; index < words.size(); ++index) {
        const QString &word = words.at(index);
        // A lone "-" counts as an operand, as does every word after "--".
        if (onlyOperandsFollow || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            arguments.m_operands.append(word);
        } else if (word == QLatin1String("--")) {
            onlyOperandsFollow = true;
        } else if (const qsizetype equals = word.indexOf(QLatin1Char('='));
                   equals > 0 && grammar.attachedValueOptions.contains(word.first(equals))) {
            // "--color=never" has its equals sign at 7 and is stored as "--color" with the value
            // "never". A repeated option keeps its last value.
            arguments.m_values.insert(word.first(equals), word.sliced(equals + 1));
        } else if (grammar.attachedValueOptions.contains(word)) {
            arguments.m_values.insert(word, QString());
        } else if (grammar.flags.contains(word)) {
            arguments.m_flags.insert(word);
        } else if (grammar.valueOptions.contains(word)) {
            // The next word is taken as the value whatever it looks like: "--report --json" stores
            // "--json" as the value of --report and does not set the flag.
            if (index + 1 >= words.size()) {
                arguments.m_error = QStringLiteral("option %1 needs a value").arg(word);
                return arguments;
            }
            arguments.m_values.insert(word, words.at(++index));
        } else {
            // Parsing stops at the first error, so a --help further along is not seen.
            arguments.m_error = QStringLiteral("unknown option %1").arg(word);
            return arguments;
        }
    }
    return arguments;
}

// Returns nothing for an option that was not given, which differs from an attached option given
// alone: that one is present with an empty value.
std::optional<QString> ZPCliArguments::value(const QString &option) const
{
    const auto found = m_values.constFind(option);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

ZPLineOptions ZPCliArguments::lineOptions() const
{
    // The values are matched to the struct's fields by position, so their order must follow its
    // declaration.
    return {hasFlag(QStringLiteral("--ignore-whitespace")), hasFlag(QStringLiteral("--ignore-case"))};
}

ZPScanOptions ZPCliArguments::scanOptions() const
{
    return {hasFlag(QStringLiteral("--include-hidden")), hasFlag(QStringLiteral("--follow-symlinks"))};
}

bool ZPCliArguments::readKeepStrategy()
{
    const std::optional<QString> keep = value(keepOption());
    if (!keep || *keep == QLatin1String("newest")) {
        m_keepStrategy = 0;
    } else if (*keep == QLatin1String("oldest")) {
        m_keepStrategy = 1;
    } else if (*keep == QLatin1String("largest")) {
        m_keepStrategy = 2;
    } else {
        m_error = QStringLiteral("--keep takes newest, oldest or largest, not \"%1\"").arg(*keep);
        return false;
    }
    return true;
}

// The exit status is set to trouble before any check and stays so on success. Callers should read
// it only when nothing is returned.
std::optional<ZPCliArguments> ZPCliArguments::forCommand(const Command &command, const QStringList &words, int *exitStatus)
{
    // Works on a copy, so the caller's command stays unchanged.
    Grammar grammar = command.grammar;
    grammar.flags.unite(settingsFlags());
    grammar.flags.insert(QStringLiteral("--help"));
    grammar.valueOptions.insert(keepOption());
    ZPCliArguments arguments = parse(words, grammar);

    *exitStatus = ZPCliOutput::kExitTrouble;
    // Tested before the operand count, so --help works without the operands the subcommand
    // otherwise needs.
    if (arguments.isValid() && arguments.hasFlag(QStringLiteral("--help"))) {
        ZPCliOutput::writeOut(command.help);
        *exitStatus = ZPCliOutput::kExitSuccess;
        return std::nullopt;
    }
    const qsizetype operandCount = arguments.operands().size();
    // A negative maximum means no limit. With 1 and 1, both zero and two operands are rejected.
    if (arguments.isValid()
        && (operandCount < command.minOperands || (command.maxOperands >= 0 && operandCount > command.maxOperands))) {
        ZPCliOutput::reportError(QStringLiteral("%1 needs %2; see zephyne-cli %1 --help")
                                     .arg(command.name, command.operandsWanted));
        return std::nullopt;
    }
    // readKeepStrategy runs only if parsing succeeded, so it cannot overwrite an earlier error. If
    // it fails itself, it has set the error reported here.
    if (!arguments.isValid() || !arguments.readKeepStrategy()) {
        ZPCliOutput::reportError(QStringLiteral("%1: %2").arg(command.name, arguments.error()));
        return std::nullopt;
    }
    return arguments;
}

std::optional<ZPCliArguments::SingleFile> ZPCliArguments::forFileCommand(const Command &command, const QStringList &words,
                                                                        int *exitStatus)
{
    std::optional<ZPCliArguments> arguments = forCommand(command, words, exitStatus);
    if (!arguments)
        return std::nullopt;
    // Relies on the command asking for at least one operand; with a minimum of 0 the list could be
    // empty here.
    const QString operand = arguments->operands().at(0);
    const bool readable = command.acceptsDocumentFolders ? ZPCliOperands::requireReadableDocument(operand)
                                                         : ZPCliOperands::requireReadableFile(operand);
    if (!readable) {
        *exitStatus = ZPCliOutput::kExitTrouble;
        return std::nullopt;
    }
    // operand is a copy of its own, so it stays valid after the arguments are moved from.
    return SingleFile{std::move(*arguments), operand, ZPCliOperands::absolutePath(operand)};
}
