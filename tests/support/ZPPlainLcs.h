#pragma once

#include "core/ZPLineOptions.h"

#include <QList>
#include <QStringList>

// The alignment written the plain way: a score table of two integer rows, a
// direction byte per cell, ties going "up", and a walk back from the last
// cell. It is the reference the fast alignment must equal, and the baseline
// the benchmarks compare it with.
class ZPPlainLcs
{
public:
    static QList<qint64> map(const QStringList &a, const QStringList &b, const ZPLineOptions &options = {});
};

// The greedy alignment written the plain way: each left item scans the right
// items from the cursor for its first equal key.
class ZPPlainGreedy
{
public:
    static QList<qint64> map(const QStringList &a, const QStringList &b, const ZPLineOptions &options = {});
};
