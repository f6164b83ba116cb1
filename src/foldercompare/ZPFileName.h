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

    // Whether the name holds bytes that are not valid UTF-8.
    static bool hasUndecodableBytes(QStringView name);
    // The name for reading: each undecodable byte as "\xHH", so that names
    // that differ only there read differently. With escapeBackslash every "\"
    // reads "\x5c" too, and the text is exact: each "\xHH" is one byte.
    static QString escaped(QStringView name, bool escapeBackslash = false);

    // The path with the name appended, joined by one "/".
    static QString join(const QString &folder, const QString &name);
};
