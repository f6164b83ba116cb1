#pragma once

#include <QStringList>

// The desktop's file manager: showing files selected in their folders.
class ZPFileManager
{
public:
    ZPFileManager() = delete;

    // Asks the file manager over D-Bus to show the items selected; when no
    // file manager answers, opens the folder of the first item instead.
    // Returns at once: the answer is awaited on the event loop.
    static void revealPaths(const QStringList &paths);
};
