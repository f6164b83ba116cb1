#pragma once

#include <QString>

// A file or folder a scan had to leave out, and why.
struct ZPUnreadablePath {
    QString path;
    QString reason;     // "Permission denied", "changed size while it was read", ...
    bool isFolder = false;

    friend bool operator==(const ZPUnreadablePath &, const ZPUnreadablePath &) = default;
};
