#pragma once

#include "duplicates/ZPDuplicateGroup.h"
#include "duplicates/ZPDuplicateScanStats.h"

#include <ostream>

// Readable failures for duplicate scans: every group with its files.
void PrintTo(const ZPDuplicateFile &file, std::ostream *out);
void PrintTo(const ZPDuplicateGroup &group, std::ostream *out);
void PrintTo(const ZPDuplicateScanStats &stats, std::ostream *out);
