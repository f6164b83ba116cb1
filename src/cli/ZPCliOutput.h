#pragma once

#include "core/ZPUnreadablePath.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QJsonDocument;
class ZPJsonWriter;

// Writing to the terminal or to a pipe: standard output in large blocks,
// one-line messages on standard error.
class ZPCliOutput
{
public:
    // The exit statuses every subcommand shares.
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitDifferent = 1;
    static constexpr int kExitTrouble = 2;

    static bool isStandardOutputTerminal();
    static bool isStandardErrorTerminal();
    // Colour only on a terminal, and never when NO_COLOR is set or TERM is dumb.
    static bool shouldColourStandardOutput();

    static void writeOut(const QByteArray &bytes);
    static void writeJson(const QJsonDocument &document);

    // "zephyne-cli: PATH: REASON" on standard error.
    static void reportPathError(const QString &path, const QString &reason);
    // "zephyne-cli: MESSAGE" on standard error.
    static void reportError(const QString &message);
    static void writeError(const QString &line);
    // The first ten paths a scan left out, each with its reason, then
    // "N files and M folders could not be read and were left out".
    static void reportUnreadable(const QList<ZPUnreadablePath> &unreadable);
    // The "unreadable" member of a JSON report: one object per path left out.
    static void writeUnreadableJson(ZPJsonWriter &json, const QList<ZPUnreadablePath> &unreadable);

    // A path as the user should read it in messages.
    static QString displayPath(const QString &path);
};
