#pragma once

#include "core/ZPLineOptions.h"

#include <QStringList>

// The length of a shortest edit script (lines removed plus lines added)
// written the plain way: the greedy O(ND) search from the start, one furthest
// point per diagonal and cost. The reference for the alignment used past the
// exact cell bound.
class ZPPlainEditScript
{
public:
    static qint64 length(const QStringList &a, const QStringList &b, const ZPLineOptions &options = {});
};
