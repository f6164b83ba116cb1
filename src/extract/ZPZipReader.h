#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// Walks the local file headers of a ZIP container held in memory and inflates
// deflated entries. Reads what ordinary document containers hold and stops
// quietly at anything it does not understand.
class ZPZipReader
{
public:
    // Receives each entry's name and data (none when the data could not be
    // produced); returns false to stop the walk.
    using Visitor = std::function<bool(const QString &name, const std::optional<QByteArray> &data)>;

    static void enumerateData(QByteArrayView container, const Visitor &visitor);

    // Raw-deflate decompression; expected is the size the header announces,
    // 0 when unknown. None for truncated or corrupt streams and for output
    // that grows past a sane multiple of the input.
    static std::optional<QByteArray> inflate(QByteArrayView compressed, quint32 expected);

    // Little-endian reads; the caller checks that the bytes are there.
    static quint16 u16(QByteArrayView bytes, qsizetype offset);
    static quint32 u32(QByteArrayView bytes, qsizetype offset);

    // UTF-8 when the bytes are valid UTF-8, else ISO-8859-1.
    static QString decodedName(QByteArrayView bytes);
};
