#pragma once

#include <QString>

// One labelled value of a file's attributes; never shows an empty value.
struct ZPFileAttributeRow {
    QString label;
    QString value;

    // An empty value becomes "—".
    static ZPFileAttributeRow rowWithLabel(const QString &label, const QString &value)
    {
        return {label, value.isEmpty() ? QStringLiteral("\u2014") : value};
    }

    friend bool operator==(const ZPFileAttributeRow &, const ZPFileAttributeRow &) = default;
};
