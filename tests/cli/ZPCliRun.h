#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of zephyne-cli as the tests start it: its exit status and both
// output streams. `folder` is the working folder (the test's own when empty),
// `input` what the program reads on standard input, `program` the program
// (zephyne-cli unless a test runs ZP_CLI_FULL_PATH, the one without a front end).
struct ZPCliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    static ZPCliRun run(const QStringList &arguments, const QString &folder = QString(),
                        const QByteArray &input = QByteArray(), const QString &program = QStringLiteral(ZP_CLI_PATH));
};
