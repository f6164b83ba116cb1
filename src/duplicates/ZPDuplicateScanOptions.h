#pragma once

#include "core/ZPScanOptions.h"

#include <QtGlobal>

// What one duplicate scan takes in: the walk's options and the copy of each
// set to keep (0 newest, 1 oldest, 2 largest, others newest).
struct ZPDuplicateScanOptions {
    ZPScanOptions scan;
    qint64 keepStrategy = 0;

    bool operator==(const ZPDuplicateScanOptions &) const = default;
};
