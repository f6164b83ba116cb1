#pragma once

#include "store/ZPHistoryItem.h"
#include "textdiff/ZPDiffResult.h"

#include <QString>

#include <ostream>

// Readable failures: GoogleTest prints results row by row.
void PrintTo(const QString &text, std::ostream *out);
void PrintTo(const ZPDiffRow &row, std::ostream *out);
void PrintTo(const ZPDiffResult &result, std::ostream *out);
void PrintTo(const ZPHistoryItem &item, std::ostream *out);
