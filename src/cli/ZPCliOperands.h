#pragma once

#include <QString>

// Checks of the paths a user typed, made before any work starts. Each failed
// check prints one line naming the path and the reason and returns false.
class ZPCliOperands
{
public:
    static bool requireReadableFile(const QString &path);
    // A readable file, or a readable folder whose name carries a document
    // extension; any other folder is refused as requireReadableFile does.
    static bool requireReadableDocument(const QString &path);
    static bool requireFolder(const QString &path);
    static QString absolutePath(const QString &path);
};
