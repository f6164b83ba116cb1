#pragma once

#include <QString>

// Why a folder action or report failed. Errors of the system's file calls
// keep their errno as `code` in the domain "POSIX" and their message is a
// sentence that names the path and the reason; the engine's own errors are in
// the domain "Zephyne".
struct ZPFolderError {
    QString domain;
    int code = 0;
    QString message;
    // What the system said, where the message itself does not say it.
    QString reason;

    static ZPFolderError zephyne(int code, const QString &message)
    {
        return {QStringLiteral("Zephyne"), code, message, QString()};
    }
};
