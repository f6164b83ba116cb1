/*
 * Collects entries in the order they are added and turns them into ZIP bytes only when
 * localHeadersOnly() or archive() is called. The add functions for stored and deflated content
 * fill in an Entry and pass it to add(), which takes its fields unchecked, so a test can state a
 * false size or method. The output functions are const and start from an empty array, so one
 * builder can give several outputs.
 */
#include "support/ZPZipBuilder.h"

#include <zlib.h>

namespace {

void putU16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

// Low half first, and low byte first within it: 0x04034B50 becomes the bytes 50 4B 03 04, the "PK"
// mark of a local header.
void putU32(QByteArray &out, quint32 value)
{
    putU16(out, quint16(value & 0xFFFF));
    putU16(out, quint16(value >> 16));
}

quint32 crcOf(const QByteArray &bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

bool hasDescriptor(const ZPZipBuilder::Entry &entry)
{
    return entry.flags & 0x0008;
}

QByteArray localHeader(const ZPZipBuilder::Entry &entry)
{
    QByteArray out;
    putU32(out, 0x04034B50);
    putU16(out, 20);
    putU16(out, entry.flags);
    putU16(out, entry.method);
    putU32(out, 0);
    putU32(out, hasDescriptor(entry) ? 0 : crcOf(entry.data));
    putU32(out, hasDescriptor(entry) ? 0 : quint32(entry.data.size()));
    putU32(out, hasDescriptor(entry) ? 0 : entry.uncompressedSize);
    putU16(out, quint16(entry.name.size()));
    putU16(out, 0);
    out += entry.name;
    out += entry.data;
    // The sizes left at zero above follow the data here, so a reader going front to back learns
    // them only after passing the data.
    if (hasDescriptor(entry)) {
        putU32(out, 0x08074B50);
        putU32(out, crcOf(entry.data));
        putU32(out, quint32(entry.data.size()));
        putU32(out, entry.uncompressedSize);
    }
    return out;
}

QByteArray centralHeader(const ZPZipBuilder::Entry &entry, quint32 localOffset)
{
    QByteArray out;
    putU32(out, 0x02014B50);
    putU16(out, 20);
    putU16(out, 20);
    putU16(out, entry.flags);
    putU16(out, entry.method);
    putU32(out, 0);
    putU32(out, crcOf(entry.data));
    // The sizes stand here even for an entry with a descriptor, whose local header holds zeros.
    putU32(out, quint32(entry.data.size()));
    putU32(out, entry.uncompressedSize);
    putU16(out, quint16(entry.name.size()));
    putU16(out, 0);
    putU16(out, 0);
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, entry.externalAttributes);
    putU32(out, localOffset);
    out += entry.name;
    return out;
}

} // namespace

QByteArray ZPZipBuilder::deflated(const QByteArray &bytes)
{
    // Window bits of -15 give a raw stream without the zlib header and trailer, which is the form
    // ZIP method 8 stores.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst-case size, so the single Z_FINISH call below has room to
    // complete; the unused tail is cut off afterwards.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray ZPZipBuilder::deflatedZeros(qsizetype count)
{
    constexpr qsizetype kChunkBytes = 1 << 20;
    const QByteArray zeros(kChunkBytes, '\0');
    QByteArray out;
    QByteArray buffer(kChunkBytes, '\0');
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    qsizetype remaining = count;
    int flush = Z_NO_FLUSH;
    // The body runs at least once, so a count of 0 still yields a finished empty stream. For 2.5
    // MiB the chunks are 1, 1 and 0.5 MiB, and only the last is passed with Z_FINISH.
    do {
        const qsizetype chunk = std::min(remaining, kChunkBytes);
        remaining -= chunk;
        flush = remaining == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(chunk);
        // A completely filled buffer may mean that more output is waiting, so deflate() is called
        // again until it leaves space over.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

ZPZipBuilder &ZPZipBuilder::addStored(const QByteArray &name, const QByteArray &bytes)
{
    return add({name, bytes, 0, 0, quint32(bytes.size()), 0});
}

ZPZipBuilder &ZPZipBuilder::addDeflated(const QByteArray &name, const QByteArray &bytes)
{
    return add({name, deflated(bytes), 8, 0, quint32(bytes.size()), 0});
}

ZPZipBuilder &ZPZipBuilder::addDeflatedWithDescriptor(const QByteArray &name, const QByteArray &bytes)
{
    return add({name, deflated(bytes), 8, 0x0008, quint32(bytes.size()), 0});
}

ZPZipBuilder &ZPZipBuilder::add(const Entry &entry)
{
    m_entries.append(entry);
    return *this;
}

QByteArray ZPZipBuilder::localHeadersOnly() const
{
    QByteArray out;
    for (const Entry &entry : m_entries)
        out += localHeader(entry);
    return out;
}

QByteArray ZPZipBuilder::archive(const QByteArray &comment) const
{
    QByteArray out;
    QList<quint32> offsets;
    for (const Entry &entry : m_entries) {
        // Noted before the header is appended, so it is the header's own start. After a stored
        // entry "a" of 3 bytes the next offset is 30 + 1 + 3 = 34.
        offsets.append(quint32(out.size()));
        out += localHeader(entry);
    }
    const quint32 directoryOffset = quint32(out.size());
    for (qsizetype index = 0; index < m_entries.size(); ++index)
        out += centralHeader(m_entries[index], offsets[index]);
    const quint32 directorySize = quint32(out.size()) - directoryOffset;
    // End record of 22 bytes plus the comment. The entry count appears twice, for this disk and
    // for the whole archive. Without entries this record is the entire output.
    putU32(out, 0x06054B50);
    putU16(out, 0);
    putU16(out, 0);
    putU16(out, quint16(m_entries.size()));
    putU16(out, quint16(m_entries.size()));
    putU32(out, directorySize);
    putU32(out, directoryOffset);
    putU16(out, quint16(comment.size()));
    out += comment;
    return out;
}
