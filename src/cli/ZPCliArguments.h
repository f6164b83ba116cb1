#pragma once

#include "core/ZPLineOptions.h"
#include "core/ZPScanOptions.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The words of one subcommand's command line, sorted into flags, options with
// a value and operands. Each subcommand says which flags and options it takes;
// anything else is an error the caller reports.
class ZPCliArguments
{
public:
    struct Grammar {
        QSet<QString> flags;         // e.g. "--json"
        QSet<QString> valueOptions;  // e.g. "--report", takes the next word
        // e.g. "--color": alone, or with its value attached ("--color=never");
        // alone it has the empty value.
        QSet<QString> attachedValueOptions = {};
    };

    // The option flags every subcommand accepts.
    static QSet<QString> settingsFlags();
    static QString keepOption() { return QStringLiteral("--keep"); }

    // What one subcommand accepts.
    struct Command {
        QString name;             // "diff"
        const char *help;         // the text --help prints
        Grammar grammar;          // --help and the settings flags are added
        qsizetype minOperands;
        qsizetype maxOperands;    // -1: no limit
        QString operandsWanted;   // "two files, LEFT and RIGHT"
        // A FILE may also be a folder whose name carries a document
        // extension (a document saved as a folder, such as NOTES.rtfd).
        bool acceptsDocumentFolders = false;
    };

    static ZPCliArguments parse(const QStringList &words, const Grammar &grammar);

    // Parses the words of a subcommand, prints its help for --help, checks the
    // number of operands and the --keep value. Returns nothing, with
    // the exit status set, when the subcommand has to stop here.
    static std::optional<ZPCliArguments> forCommand(const Command &command, const QStringList &words, int *exitStatus);

    // A subcommand that takes one readable FILE: its arguments, the file as
    // typed (for messages) and as an absolute path (for the engines).
    struct SingleFile;
    static std::optional<SingleFile> forFileCommand(const Command &command, const QStringList &words, int *exitStatus);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    bool hasFlag(const QString &flag) const { return m_flags.contains(flag); }
    std::optional<QString> value(const QString &option) const;
    const QStringList &operands() const { return m_operands; }

    // The engines' options as the flags give them; the CLI never reads or
    // writes the user's settings.
    ZPLineOptions lineOptions() const;
    ZPScanOptions scanOptions() const;
    // 0 newest (the default), 1 oldest, 2 largest.
    qint64 keepStrategy() const { return m_keepStrategy; }

private:
    QSet<QString> m_flags;
    QHash<QString, QString> m_values;
    QStringList m_operands;
    QString m_error;
    qint64 m_keepStrategy = 0;

    // Reads the --keep value; fails (with error()) on a value it does not know.
    bool readKeepStrategy();
};

struct ZPCliArguments::SingleFile {
    ZPCliArguments arguments;
    QString operand;
    QString absolutePath;
};
