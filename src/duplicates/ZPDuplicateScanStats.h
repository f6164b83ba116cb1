#pragma once

#include <QtGlobal>

// Duplicate groups and their bytes (every copy counted) per category.
struct ZPDuplicateScanStats {
    qint64 imageGroups = 0;
    quint64 imageBytes = 0;
    qint64 videoGroups = 0;
    quint64 videoBytes = 0;
    qint64 audioGroups = 0;
    quint64 audioBytes = 0;
    qint64 documentGroups = 0;
    quint64 documentBytes = 0;
    qint64 archiveGroups = 0;
    quint64 archiveBytes = 0;
    qint64 otherGroups = 0;   // category 6 and any category outside 1 to 5
    quint64 otherBytes = 0;

    friend bool operator==(const ZPDuplicateScanStats &, const ZPDuplicateScanStats &) = default;
};
