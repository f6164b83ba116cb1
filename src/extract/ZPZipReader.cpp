/*
 * Walks a ZIP container from front to back by its local file headers, without using the central
 * directory, and hands named entries to a visitor. For each header, entryData works out where the
 * entry's bytes end and the next header begins, and storedOrInflated copies or inflates those
 * bytes. An entry whose data cannot be produced is still visited, without data, whereas an entry
 * whose end cannot be found stops the walk. Inflation works into a buffer that doubles up to a
 * limit derived from the input size.
 */
#include "extract/ZPZipReader.h"

#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// A local file header is 30 bytes before its name and extra field.
constexpr qsizetype kLocalHeaderBytes = 30;
// Read little-endian, this is the byte sequence 50 4B 03 04, the same four bytes nextLocalHeader
// searches for.
constexpr quint32 kLocalHeaderSignature = 0x04034B50;
// With this bit set the sizes follow the data instead of standing in the header, so entryData
// ignores the header's sizes.
constexpr quint16 kDataDescriptorFlag = 0x0008;
constexpr quint16 kMethodStored = 0;
constexpr quint16 kMethodDeflated = 8;

// Inflation never trusts the size a header announces (up to 4 GiB) for its
// first allocation: it starts at most this large and grows by doubling.
constexpr qsizetype kMaxInitialInflateBytes = qsizetype(1) << 20;
// Output smaller than this is always allowed, whatever the input size.
constexpr qsizetype kMinInflateCapacity = 4096;
// No deflate stream expands more than 1032:1 (258-byte matches coded in two
// bits); output beyond that ratio cannot be real data.
constexpr qsizetype kMaxInflateRatio = 1032;
// The memory one entry may take. A document part this large would be some
// hundred thousand pages; anything bigger is a ZIP bomb and inflation gives up.
constexpr qsizetype kMaxInflatedBytes = qsizetype(256) << 20;

qsizetype inflateLimit(qsizetype inputBytes)
{
    // Comparing with the quotient first avoids an overflowing product: above 260111 input bytes
    // the limit is the full 256 MiB. 100 bytes allow 103200, while 3 bytes would give 3096 and are
    // raised to 4096.
    const qsizetype byRatio = inputBytes > kMaxInflatedBytes / kMaxInflateRatio ? kMaxInflatedBytes
                                                                                 : inputBytes * kMaxInflateRatio;
    return std::clamp(byRatio, kMinInflateCapacity, kMaxInflatedBytes);
}

qsizetype initialInflateCapacity(qsizetype inputBytes, quint32 expected, qsizetype limit)
{
    // Without an announced size the guess is three times the input: 2000 bytes start at 6000, 1000
    // bytes at 4096 rather than 3000.
    qsizetype capacity = expected != 0 ? qsizetype(expected) : inputBytes * 3;
    if (expected == 0 && capacity <= kMinInflateCapacity)
        capacity = kMinInflateCapacity;
    // The result is at least 1, which the doubling in inflate relies on, since twice zero would
    // never grow. An announced 5000000 starts at 1048576 if the limit allows it.
    return std::clamp<qsizetype>(std::min(capacity, kMaxInitialInflateBytes), 1, limit);
}

// The next local header signature at or after from that lies wholly inside
// the container, or -1.
qsizetype nextLocalHeader(QByteArrayView container, qsizetype from)
{
    static const char signature[] = {'P', 'K', 3, 4};
    return container.indexOf(QByteArrayView(signature, 4), from);
}

// A default value has neither data nor a next header; entryData returns it when it cannot tell
// where an entry ends.
struct EntryData {
    std::optional<QByteArray> data;
    qsizetype nextHeader = -1;  // -1: the walk ends
};

// The 0 given as nextHeader is a placeholder that entryData overwrites. With knownMethodsOnly an
// unknown method yields no data; without it, everything that is not stored is tried as deflate.
EntryData storedOrInflated(QByteArrayView bytes, quint16 method, quint32 expected, bool knownMethodsOnly)
{
    if (method == kMethodStored)
        return {QByteArray(bytes.data(), bytes.size()), 0};
    if (method == kMethodDeflated || !knownMethodsOnly)
        return {ZPZipReader::inflate(bytes, expected), 0};
    return {std::nullopt, 0};
}

EntryData entryData(QByteArrayView container, qsizetype dataStart, quint16 flags, quint16 method,
                    quint32 compressedSize, quint32 uncompressedSize)
{
    const qsizetype length = container.size();
    if (!(flags & kDataDescriptorFlag)) {
        const qsizetype dataEnd = dataStart + qsizetype(compressedSize);
        if (dataEnd > length)
            return {};
        EntryData entry = storedOrInflated(container.sliced(dataStart, dataEnd - dataStart), method,
                                           uncompressedSize, true);
        // Set even when the data is missing, so one entry with an unknown method does not end the
        // walk.
        entry.nextHeader = dataEnd;
        return entry;
    }
    // The extra field's length has not been checked against the container yet, so dataStart may
    // lie past its end.
    if (dataStart + 4 > length)
        return {};
    const qsizetype next = nextLocalHeader(container, dataStart);
    if (next < 0)
        return {};
    // The slice runs up to the next header and so includes the descriptor behind the data. A
    // deflate stream marks its own end, so inflate stops before those bytes; 0 tells it that the
    // size is unknown.
    EntryData entry = storedOrInflated(container.sliced(dataStart, next - dataStart), method, 0, false);
    entry.nextHeader = next;
    return entry;
}

} // namespace

quint16 ZPZipReader::u16(QByteArrayView bytes, qsizetype offset)
{
    // Through plain char, which may be signed, a byte such as 0x80 would become negative and spoil
    // the higher bits.
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data()) + offset;
    return quint16(data[0] | (data[1] << 8));
}

quint32 ZPZipReader::u32(QByteArrayView bytes, qsizetype offset)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data()) + offset;
    // Each byte is widened before its shift, because a promoted int shifted by 24 could run into
    // the sign bit.
    return quint32(data[0]) | (quint32(data[1]) << 8) | (quint32(data[2]) << 16) | (quint32(data[3]) << 24);
}

QString ZPZipReader::decodedName(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString does the decoding, so hasError has meaning only after this line.
    // Stateless makes a sequence cut off at the end count as an error.
    QString name = decoder.decode(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return name;
}

void ZPZipReader::enumerateData(QByteArrayView container, const Visitor &visitor)
{
    const qsizetype length = container.size();
    if (length < kLocalHeaderBytes)
        return;
    qsizetype position = 0;
    // u16 and u32 do not check bounds: the loop relies on 30 bytes being present at position,
    // ensured by the length test above for the first header and by the last test in the body for
    // later ones. Any other signature, such as the central directory's, ends the walk.
    while (u32(container, position) == kLocalHeaderSignature) {
        const quint16 flags = u16(container, position + 6);
        const quint16 method = u16(container, position + 8);
        const quint32 compressedSize = u32(container, position + 18);
        const quint32 uncompressedSize = u32(container, position + 22);
        const qsizetype nameLength = u16(container, position + 26);
        const qsizetype extraLength = u16(container, position + 28);
        // Only the name is checked here because it is sliced next; entryData checks where the data
        // starts.
        if (position + kLocalHeaderBytes + nameLength > length)
            return;
        const QString name = decodedName(container.sliced(position + kLocalHeaderBytes, nameLength));
        const qsizetype dataStart = position + kLocalHeaderBytes + nameLength + extraLength;
        const EntryData entry = entryData(container, dataStart, flags, method, compressedSize, uncompressedSize);
        if (entry.nextHeader < 0)
            return;
        // An entry without a name is stepped over, not reported.
        if (!name.isEmpty() && !visitor(name, entry.data))
            return;
        if (entry.nextHeader + kLocalHeaderBytes > length)
            return;
        // The next header lies at or after dataStart, at least 30 bytes further on, so the loop
        // always advances.
        position = entry.nextHeader;
    }
}

std::optional<QByteArray> ZPZipReader::inflate(QByteArrayView compressed, quint32 expected)
{
    if (compressed.isEmpty())
        return QByteArray();
    if (compressed.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return std::nullopt;

    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    // Negative window bits select raw deflate, without zlib header or checksum, as ZIP entries
    // store it; 15 is the largest window, 32 KiB.
    if (inflateInit2(&stream, -15) != Z_OK)
        return std::nullopt;

    const qsizetype limit = inflateLimit(compressed.size());
    QByteArray output;
    output.resize(initialInflateCapacity(compressed.size(), expected, limit));
    qsizetype produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // A full buffer doubles until it reaches the limit. Stopping there leaves status at Z_OK,
        // which the test after the loop turns into a failure.
        if (produced == output.size()) {
            if (output.size() >= limit)
                break;
            output.resize(std::min(output.size() * 2, limit));
        }
        stream.next_out = reinterpret_cast<Bytef *>(output.data() + produced);
        const qsizetype free = std::min<qsizetype>(output.size() - produced, std::numeric_limits<uInt>::max());
        stream.avail_out = uInt(free);
        // On truncated input zlib reports Z_BUF_ERROR once it can make no more progress, which
        // ends the loop.
        status = ::inflate(&stream, Z_NO_FLUSH);
        produced += free - qsizetype(stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    output.truncate(produced);
    return output;
}
