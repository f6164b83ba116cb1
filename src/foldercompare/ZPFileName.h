#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// File names as Linux stores them: any bytes but "/" and NUL. Names that are
// valid UTF-8 decode as usual; every byte that is not part of valid UTF-8
// becomes one of the unpaired code units U+DC80 to U+DCFF, which valid UTF-8
// never produces, so encode() gives back exactly the bytes on disk and two
// different names never decode to the same string.
class ZPFileName
{
public:
    static QString decode(const char *bytes, qsizetype length);
    static QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
    static QByteArray encode(QStringView name);

    // The path with the name appended, joined by one "/".
    static QString join(const QString &folder, const QString &name);
};
