#pragma once

#include <QtGlobal>

// The sections of the main window, as passed to showSection().
struct ZPSection
{
    static constexpr qint64 kStart = 0;
    static constexpr qint64 kFileCompare = 1;
    static constexpr qint64 kFolderCompare = 2;
    static constexpr qint64 kDuplicateFinder = 3;
    static constexpr qint64 kHistory = 4;
    static constexpr qint64 kSettings = 5;
};
