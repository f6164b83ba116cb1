#pragma once

#include <QtGlobal>

// The outcome of comparing one path on the two sides.
enum class ZPFolderStatus : qint64 {
    Identical = 0,
    Different = 1,
    LeftOnly = 2,
    RightOnly = 3,
};
