#pragma once

// What a folder walk takes in: entries whose names begin with "." and the
// targets of symbolic links. A walk takes one value for its whole run.
struct ZPScanOptions {
    bool includeHidden = false;
    bool followSymlinks = false;

    bool operator==(const ZPScanOptions &) const = default;
};
