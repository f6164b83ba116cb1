#pragma once

#include "duplicates/ZPDuplicateScanRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Splits files of one size into sets of identical content by reading them
// side by side, chunk by chunk, and gives each set the SHA-256 of its
// content. One stream per set is hashed, and a file whose bytes part from
// every other file's is closed at that chunk and read no further: files
// that differ only near their end cost a read, not a digest, and files
// that differ early cost almost nothing.
class ZPContentSetSplitter
{
public:
    // A set of two or more files with identical content.
    struct Set {
        QByteArray digest;  // SHA-256 of the content
        std::vector<ZPDuplicateScanRecord *> records;
    };
    // A file that could not be read to its end, or changed size meanwhile.
    struct Failure {
        const ZPDuplicateScanRecord *record;
        QString reason;
    };

    // At most this many files are read side by side, one descriptor each:
    // more would make chunks too small to read well from a spinning disk.
    static constexpr qsizetype kMaxFiles = 64;
    // The chunk buffers of all files read side by side stay within this.
    static constexpr qint64 kBufferBudgetBytes = 8 * 1024 * 1024;
    // Chunk sizes: as large as the budget allows, within these bounds.
    static constexpr qint64 kMinChunkBytes = kBufferBudgetBytes / kMaxFiles;
    static constexpr qint64 kMaxChunkBytes = 4'194'304;
    static_assert(kMinChunkBytes % 4096 == 0, "chunks are whole pages");

    // The chunk size for reading this many files side by side within the budget.
    static qint64 chunkBytesFor(qsizetype fileCount);
    // The sets of identical files among records (all of fileSize bytes, at
    // most kMaxFiles), in the order of their first files, each set's files
    // in the order given, read in chunks of chunkBytes. Files that cannot be
    // read are left out and added to failures. None when the process ran out
    // of descriptors: nothing was decided, and the files are better read one
    // at a time.
    static std::optional<std::vector<Set>> split(const std::vector<ZPDuplicateScanRecord *> &records, quint64 fileSize,
                                                 qint64 chunkBytes, std::vector<Failure> &failures);
};
