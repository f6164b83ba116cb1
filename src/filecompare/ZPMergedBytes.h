#pragma once

#include "filecompare/ZPTextFileFormat.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

struct ZPDiffResult;

// The bytes of a file after the other file's lines are carried into it. The
// compared text is normalised (a no-break space reads as a space, a line
// separator as a line break), so writing that text back would change lines
// nobody carried; here the file's own lines are copied exactly as stored and
// only the carried lines are encoded, in the file's format and line end.
class ZPMergedBytes
{
public:
    // `destinationBytes` are the file's bytes as they were compared; its
    // lines are the left side when preferRight is false, else the right.
    // None when the file's encoding has no byte index of its lines (UTF-16),
    // when a carried line cannot be written in its encoding, or when the
    // bytes are not the ones the result was computed from: the caller then
    // writes the whole merged text instead.
    static std::optional<QByteArray> mergedBytes(const ZPDiffResult &result, bool preferRight,
                                                 QByteArrayView destinationBytes, const ZPTextFileFormat &format);
};
