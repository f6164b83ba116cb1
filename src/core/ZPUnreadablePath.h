#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

// A file or folder a scan had to leave out, and why.
struct ZPUnreadablePath {
    QString path;
    QString reason;     // "Permission denied", "changed size while it was read", ...
    bool isFolder = false;

    friend bool operator==(const ZPUnreadablePath &, const ZPUnreadablePath &) = default;

    // The path with the system's sentence for an errno value as the reason.
    static ZPUnreadablePath fromError(const QByteArray &nativePath, int error, bool isFolder)
    {
        return ZPUnreadablePath{QFile::decodeName(nativePath), QString::fromLocal8Bit(std::strerror(error)), isFolder};
    }
};
