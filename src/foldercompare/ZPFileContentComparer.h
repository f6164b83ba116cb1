#pragma once

#include "foldercompare/ZPFolderCompareResult.h"

#include <QString>

#include <atomic>
#include <optional>

// Judges pairs of equal-size files by their bytes: the two files are read
// side by side in large pieces and the reading stops at the first
// difference. Stateless; runs on any thread.
class ZPFileContentComparer
{
public:
    ZPFileContentComparer() = delete;

    // Whether the two files hold the same bytes; none when either cannot be
    // read or the stop flag was raised.
    static std::optional<bool> sameContents(const QString &leftPath, const QString &rightPath,
                                            const std::atomic_bool *stop = nullptr);

    // Every file pair that sizes call identical is read; a pair whose bytes
    // differ becomes Different, the counts follow and the folders above it
    // roll up again. Pairs are spread over the cores. A pair that cannot be
    // read keeps its status.
    static void compareContents(ZPFolderCompareResult &result, const std::atomic_bool *stop = nullptr);
};
