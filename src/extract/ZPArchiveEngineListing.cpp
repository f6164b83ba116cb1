/*
 * Builds the list of entries of an archive, from its bytes where a reader here fits and through
 * libarchive otherwise. listingForURL chooses the route: ZIP or ustar from the loaded data, then
 * libarchive on the path, then the gzip reader for a file compressed on its own. A failure on one
 * route is kept as a message while the next is tried. The readers of raw bytes take counts, sizes
 * and offsets from the archive itself, so they compare them with the length of the data as they
 * walk. Each libarchive pass opens the file anew with its own reader.
 */
#include "extract/ZPArchiveEngine.h"

#include "extract/ZPArchiveLibrary.h"
#include "extract/ZPFileContent.h"
#include "extract/ZPZipReader.h"

#include <QFileInfo>
#include <QStringDecoder>


#include <vector>

#include <sys/stat.h>

namespace {

// ZIP end-of-central-directory record: 22 bytes plus a comment of up to
// 65,535 bytes, so the backward search covers 65,557 bytes.
constexpr qsizetype kEndRecordBytes = 22;
constexpr qsizetype kMaxEndRecordSearch = 22 + 65535;
constexpr qsizetype kCentralHeaderBytes = 46;
constexpr quint32 kEndRecordSignature = 0x06054B50;
constexpr quint32 kCentralHeaderSignature = 0x02014B50;
constexpr quint32 kDosDirectoryAttribute = 0x10;
// TAR works in blocks of 512 bytes; names are 100 bytes, prefixes 155.
constexpr qsizetype kTarBlockBytes = 512;
constexpr qsizetype kTarNameBytes = 100;
constexpr qsizetype kTarSizeOffset = 124;
constexpr qsizetype kTarSizeBytes = 12;
constexpr qsizetype kTarTypeOffset = 156;
constexpr qsizetype kTarMagicOffset = 257;
constexpr qsizetype kTarPrefixOffset = 345;
constexpr qsizetype kTarPrefixBytes = 155;
// A gzip member has a 10-byte header and an 8-byte trailer.
constexpr qsizetype kMinGzipBytes = 18;

const QStringList &compressedTarSuffixes()
{
    static const QStringList suffixes = {QStringLiteral(".tar.gz"),  QStringLiteral(".tgz"),
                                         QStringLiteral(".tar.bz2"), QStringLiteral(".tbz"),
                                         QStringLiteral(".tbz2"),    QStringLiteral(".tar.xz"),
                                         QStringLiteral(".txz")};
    return suffixes;
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens in the conversion to QString, so text must be a QString, not auto, for
    // hasError to see the result.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The bytes up to the first NUL, within length bytes from offset.
QByteArrayView untilNul(QByteArrayView data, qsizetype offset, qsizetype length)
{
    // The length is cut to what the data still holds, but offset itself must not lie past the end.
    const QByteArrayView field = data.sliced(offset, std::min(length, data.size() - offset));
    const qsizetype nul = field.indexOf('\0');
    return nul < 0 ? field : field.first(nul);
}

qsizetype endRecordPosition(QByteArrayView data)
{
    // The search runs backwards from the last place a record fits, so the match nearest the end
    // wins. In 100,000 bytes it starts at 99,978 and gives up below 34,443.
    const qsizetype lowest = std::max<qsizetype>(0, data.size() - kMaxEndRecordSearch);
    for (qsizetype position = data.size() - kEndRecordBytes; position >= lowest; --position) {
        if (ZPZipReader::u32(data, position) == kEndRecordSignature)
            return position;
    }
    return -1;
}

QString tarEntryName(QByteArrayView block)
{
    // A name that is not valid UTF-8 counts as empty.
    const QString name = strictUtf8(untilNul(block, 0, kTarNameBytes)).value_or(QString());
    // Only a ustar header defines the prefix field, which holds the leading folders of a path too
    // long for the name field. Prefix "usr/share/" and name "notes.txt" give
    // "usr/share/notes.txt".
    const bool isUstar = block.sliced(kTarMagicOffset, 5) == QByteArrayView("ustar");
    if (!isUstar || block[kTarPrefixOffset] == '\0')
        return name;
    QString prefix = strictUtf8(untilNul(block, kTarPrefixOffset, kTarPrefixBytes)).value_or(QString());
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    return prefix.isEmpty() ? name : prefix + u'/' + name;
}

bool isZeroBlock(QByteArrayView block)
{
    return std::all_of(block.begin(), block.end(), [](char byte) { return byte == '\0'; });
}

// A fifo, a device or a folder: the archive tool would block on the first
// two, so none of them is handed to it.
bool isExistingNonRegularFile(const QString &path)
{
    struct stat status {};
    // A path that cannot be examined gives false, so it is left to the readers to report it.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

QString decodedName(const char *utf8, const char *raw)
{
    // libarchive has no UTF-8 form for a name it cannot convert, and the raw bytes are decoded
    // instead.
    if (utf8)
        return QString::fromUtf8(utf8);
    return raw ? ZPZipReader::decodedName(QByteArrayView(raw)) : QString();
}

// libarchive; listingUsingTarAtURL checks that it could be opened.
const ZPArchiveLibrary *lib()
{
    return ZPArchiveLibrary::loaded();
}

// The library's complaint, one line; empty when it has none.
QString complaintOf(archive *reader)
{
    const char *text = lib()->archive_error_string(reader);
    if (!text)
        return QString();
    return QString::fromUtf8(text).section(u'\n', 0, 0).trimmed();
}

// Owns one libarchive read handle. Freeing it in the destructor covers the early returns of the
// functions below, and copying is deleted because two owners would free it twice.
struct ArchiveReader {
    archive *handle = lib()->archive_read_new();
    ArchiveReader() = default;
    ArchiveReader(const ArchiveReader &) = delete;
    ArchiveReader &operator=(const ArchiveReader &) = delete;
    ~ArchiveReader() { lib()->archive_read_free(handle); }
};

constexpr size_t kReadBlockBytes = 64 * 1024;

ZPArchiveListing listingFailure(archive *reader)
{
    // The message belongs to the reader, so it is copied into a QString while the handle is still
    // open.
    const QString complaint = complaintOf(reader);
    return ZPArchiveListing::failure(complaint.isEmpty() ? QStringLiteral("tar could not list this archive") : complaint);
}

// Every entry of an archive in any format the library knows, compressed or
// not; its headers only, entry data is skipped.
ZPArchiveListing entriesOfArchive(const QByteArray &path, bool *isCompressedSingleFile)
{
    ArchiveReader reader;
    // Filters and formats have to be enabled before the file is opened, since libarchive tries
    // only those it was given.
    lib()->archive_read_support_filter_all(reader.handle);
    // Every archive format but mtree, which would take any text file for a
    // list of entries (a compressed notes.txt among them).
    for (const auto support : {lib()->archive_read_support_format_7zip, lib()->archive_read_support_format_ar,
                               lib()->archive_read_support_format_cab, lib()->archive_read_support_format_cpio,
                               lib()->archive_read_support_format_iso9660, lib()->archive_read_support_format_lha,
                               lib()->archive_read_support_format_rar, lib()->archive_read_support_format_rar5,
                               lib()->archive_read_support_format_tar, lib()->archive_read_support_format_warc,
                               lib()->archive_read_support_format_xar, lib()->archive_read_support_format_zip})
        support(reader.handle);
    // Compressed data that holds no archive is a file compressed on its own
    // (gzip has a reader of its own).
    const auto isCompressedData = [&] {
        // The count includes the plain end of the chain, so an uncompressed file has 1 filter and
        // notes.txt.xz has 2. Filter 0 is the one nearest the archive format, here xz.
        return lib()->archive_filter_count(reader.handle) > 1 && lib()->archive_filter_code(reader.handle, 0) != ARCHIVE_FILTER_GZIP;
    };
    if (lib()->archive_read_open_filename(reader.handle, path.constData(), kReadBlockBytes) != ARCHIVE_OK) {
        *isCompressedSingleFile = isCompressedData();
        return listingFailure(reader.handle);
    }
    ZPArchiveListing listing;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    // ARCHIVE_WARN still delivers a usable entry, so only an error or the end of the archive stops
    // the loop.
    while ((status = lib()->archive_read_next_header(reader.handle, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        // The reader reuses entry for the next header, so whatever is needed from it is taken
        // before the loop goes round.
        QString name = decodedName(lib()->archive_entry_pathname_utf8(entry), lib()->archive_entry_pathname(entry));
        // A folder may be marked only by the slash at the end of its name, so both signs count.
        const bool isDirectory = lib()->archive_entry_filetype(entry) == AE_IFDIR || name.endsWith(u'/');
        if (name.isEmpty())
            name = QStringLiteral("(unnamed)");
        // A format may not know the size when it reads the header; such an entry shows 0. A
        // negative size is raised to 0 below, as the cast would turn -1 into a huge number.
        const la_int64_t size = lib()->archive_entry_size_is_set(entry) ? lib()->archive_entry_size(entry) : 0;
        listing.add({name, quint64(std::max<la_int64_t>(size, 0)), isDirectory});
    }
    // The entries read before an error are dropped. The file is offered as a single compressed one
    // only if no entry was read at all, so a damaged .tar.xz that yielded some entries is reported
    // as a failure and not listed as one file.
    if (status != ARCHIVE_EOF) {
        *isCompressedSingleFile = listing.entries.isEmpty() && isCompressedData();
        return listingFailure(reader.handle);
    }
    if (listing.entries.isEmpty())
        return ZPArchiveListing::failure(QStringLiteral("Archive listing was empty"));
    listing.success = true;
    return listing;
}

// One file compressed on its own (notes.txt.xz): listed under the file's name
// without the compression suffix, with the size it unpacks to.
ZPArchiveListing singleCompressedFile(const QByteArray &path, const QString &fileName)
{
    ArchiveReader reader;
    lib()->archive_read_support_filter_all(reader.handle);
    // The raw format takes any data as one entry, so it would hide a real archive. That is why
    // this runs only after entriesOfArchive has found none.
    lib()->archive_read_support_format_raw(reader.handle);
    archive_entry *entry = nullptr;
    if (lib()->archive_read_open_filename(reader.handle, path.constData(), kReadBlockBytes) != ARCHIVE_OK
        || lib()->archive_read_next_header(reader.handle, &entry) != ARCHIVE_OK)
        return listingFailure(reader.handle);
    // The size is found by unpacking the whole file and counting. The same 64 KiB buffer is
    // refilled each time, so memory use stays level while the time grows with the file.
    quint64 size = 0;
    std::vector<char> buffer(kReadBlockBytes);
    la_ssize_t read = 0;
    while ((read = lib()->archive_read_data(reader.handle, buffer.data(), buffer.size())) > 0)
        size += quint64(read);
    // A count cut short by an error would be a wrong size, so it is given up.
    if (read < 0)
        return listingFailure(reader.handle);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    ZPArchiveListing listing;
    // A dot in first place starts a hidden name, not a suffix, so ".xz" stays whole while
    // "notes.txt.xz" becomes "notes.txt".
    listing.add({dot > 0 ? fileName.first(dot) : fileName, size, false});
    listing.success = true;
    return listing;
}

} // namespace

ZPArchiveListing ZPArchiveEngine::listingForURL(const QUrl &url)
{
    if (url.isEmpty())
        return ZPArchiveListing::failure(QStringLiteral("No file selected"));
    if (isExistingNonRegularFile(url.toLocalFile()))
        return ZPArchiveListing::failure(QStringLiteral("Could not read this archive"));
    // Larger archives are listed by the archive library alone, which streams them.
    const ZPFileContent file(url, qint64(1) << 30);
    // This is only a view, so file has to stay alive for as long as data is used.
    const QByteArrayView data = file.bytes();
    QString firstMessage;
    if (data.size() > 3) {
        std::optional<ZPArchiveListing> read;
        if (data.startsWith("PK"))
            read = zipListingFromData(data);
        else if (looksLikeTar(data))
            read = tarListingFromData(data);
        if (read && read->success)
            return *read;
        // Not final yet, as libarchive may still read the archive. If it cannot, this message is
        // preferred to the one from libarchive.
        if (read)
            firstMessage = read->errorMessage;
    }
    const ZPArchiveListing fromTool = listingUsingTarAtURL(url);
    if (fromTool.success)
        return fromTool;
    const QString fileName = QFileInfo(url.toLocalFile()).fileName();
    const QString lowered = fileName.toLower();
    const bool isCompressedTar = std::any_of(compressedTarSuffixes().cbegin(), compressedTarSuffixes().cend(),
                                             [&](const QString &suffix) { return lowered.endsWith(suffix); });
    // A lone gzip file gets here because entriesOfArchive does not count gzip as a single
    // compressed file. Names such as backup.tar.gz are kept out, or a damaged one would be listed
    // as a single file instead of failing.
    if (!isCompressedTar && data.size() >= 2 && data.startsWith("\x1F\x8B")) {
        const ZPArchiveListing single = gzipSingleListingFromData(data, fileName);
        if (single.success)
            return single;
    }
    if (!firstMessage.isEmpty())
        return ZPArchiveListing::failure(firstMessage);
    if (!fromTool.errorMessage.isEmpty())
        return fromTool;
    return ZPArchiveListing::failure(QStringLiteral("Could not read this archive"));
}

ZPArchiveListing ZPArchiveEngine::zipListingFromData(QByteArrayView data)
{
    const qsizetype length = data.size();
    if (length < kEndRecordBytes)
        return ZPArchiveListing::failure(QStringLiteral("Archive is too small"));
    const qsizetype endRecord = endRecordPosition(data);
    if (endRecord < 0)
        return ZPArchiveListing::failure(QStringLiteral("ZIP directory not found"));
    // The end record holds the number of entries at byte 10, the size of the directory at 12 and
    // its offset at 16.
    const quint16 count = ZPZipReader::u16(data, endRecord + 10);
    const quint32 directorySize = ZPZipReader::u32(data, endRecord + 12);
    const quint32 directoryOffset = ZPZipReader::u32(data, endRecord + 16);
    // Widening comes before the addition: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and
    // pass. A ZIP64 archive under 4 GB whose offset is the placeholder 0xFFFFFFFF also fails here,
    // and listingForURL goes on to libarchive.
    if (qsizetype(directoryOffset) + qsizetype(directorySize) > length)
        return ZPArchiveListing::failure(QStringLiteral("ZIP directory is truncated"));

    ZPArchiveListing listing;
    qsizetype position = directoryOffset;
    if (count > 0 && position + kCentralHeaderBytes <= length) {
        // The count is only what the archive claims. A record without the signature, or one that
        // runs past the end, stops the walk early and the entries before it are kept.
        for (quint16 index = 0; index < count && ZPZipReader::u32(data, position) == kCentralHeaderSignature; ++index) {
            const qsizetype nameLength = ZPZipReader::u16(data, position + 28);
            if (position + kCentralHeaderBytes + nameLength > length)
                break;
            QString name = ZPZipReader::decodedName(data.sliced(position + kCentralHeaderBytes, nameLength));
            // Some writers mark a folder only by the DOS attribute, without a slash in the name.
            const bool isDirectory = name.endsWith(u'/')
                                     || (ZPZipReader::u32(data, position + 38) & kDosDirectoryAttribute);
            if (name.isEmpty())
                name = QStringLiteral("(unnamed)");
            listing.add({name, ZPZipReader::u32(data, position + 24), isDirectory});
            // The name, the extra field and the comment follow the fixed header. With a name of 9
            // bytes and neither of the others, the next header is 55 bytes on.
            position += kCentralHeaderBytes + nameLength + ZPZipReader::u16(data, position + 30)
                        + ZPZipReader::u16(data, position + 32);
            // The loop condition reads the next signature, so a whole header must be left before
            // it runs again.
            if (position + kCentralHeaderBytes > length)
                break;
        }
    }
    if (listing.entries.isEmpty())
        return ZPArchiveListing::failure(QStringLiteral("ZIP contains no listable files"));
    listing.success = true;
    return listing;
}

bool ZPArchiveEngine::looksLikeTar(QByteArrayView data)
{
    // The size test has to come first, since the magic is cut out of the first block. A TAR
    // without it is left to libarchive.
    return data.size() >= kTarBlockBytes && data.sliced(kTarMagicOffset, 5) == QByteArrayView("ustar");
}

ZPArchiveListing ZPArchiveEngine::tarListingFromData(QByteArrayView data)
{
    ZPArchiveListing listing;
    qsizetype position = 0;
    while (position + kTarBlockBytes <= data.size()) {
        const QByteArrayView block = data.sliced(position, kTarBlockBytes);
        // A block of zeros marks the end of a TAR; the first one is enough to stop.
        if (isZeroBlock(block))
            break;
        const QString name = tarEntryName(block);
        const quint64 size = octalFrom(block.sliced(kTarSizeOffset), kTarSizeBytes);
        const bool isDirectory = block[kTarTypeOffset] == '5' || name.endsWith(u'/');
        // An entry without a name is not listed, but its data must still be stepped over to reach
        // the next header.
        if (!name.isEmpty())
            listing.add({name, size, isDirectory});
        // Data is padded to whole blocks: 0 bytes take none, 1 byte takes one and 513 bytes take
        // two.
        const quint64 dataBlocks = (size + kTarBlockBytes - 1) / kTarBlockBytes;
        // The header takes a block too, so a file of 20 blocks has room for at most 19 of data. A
        // larger claim ends the walk before it can move position, and the entry itself stays
        // listed.
        if (dataBlocks >= quint64(data.size() / kTarBlockBytes))
            break;
        position += kTarBlockBytes + qsizetype(dataBlocks) * kTarBlockBytes;
    }
    if (listing.entries.isEmpty())
        return ZPArchiveListing::failure(QStringLiteral("TAR contains no listable files"));
    listing.success = true;
    return listing;
}

quint64 ZPArchiveEngine::octalFrom(QByteArrayView field, qsizetype length)
{
    // The 12 digits of a TAR size need at most 36 bits, so they cannot overflow. "00000001750"
    // gives 1000.
    quint64 value = 0;
    for (qsizetype index = 0; index < std::min(length, field.size()); ++index) {
        const char byte = field[index];
        if (byte == '\0' || byte == ' ')
            continue;
        if (byte < '0' || byte > '7')
            break;
        value = value * 8 + quint64(byte - '0');
    }
    return value;
}

ZPArchiveListing ZPArchiveEngine::gzipSingleListingFromData(QByteArrayView data, const QString &name)
{
    if (data.size() < kMinGzipBytes)
        return ZPArchiveListing::failure(QStringLiteral("GZIP file is too small"));
    // The trailer ends with the unpacked size modulo 2^32, so a 5 GiB file shows as 1 GiB. If
    // several members follow one another, this is the size of the last alone.
    const quint32 size = ZPZipReader::u32(data, data.size() - 4);
    QString entryName = name;
    if (entryName.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
        entryName.chop(3);
    const quint8 flags = quint8(data[3]);
    constexpr quint8 kExtraFlag = 0x04;
    constexpr quint8 kNameFlag = 0x08;
    if ((flags & kNameFlag) && data.size() > 10) {
        qsizetype start = 10;
        // An extra field comes before the name, with its own length in two bytes at offset 10. If
        // it is 6 bytes long, the name starts at 18.
        if ((flags & kExtraFlag) && data.size() > 12)
            start = 12 + ZPZipReader::u16(data, 10);
        if (start < data.size()) {
            // The name stored in the header replaces the one made from the file name, but only if
            // it is valid UTF-8 and not empty.
            const std::optional<QString> stored = strictUtf8(untilNul(data, start, data.size() - start));
            if (stored && !stored->isEmpty())
                entryName = *stored;
        }
    }
    ZPArchiveListing listing;
    listing.add({entryName, size, false});
    listing.success = true;
    return listing;
}

ZPArchiveListing ZPArchiveEngine::listingUsingTarAtURL(const QUrl &url)
{
    // The functions below call through lib() without a check, so a library that did not load must
    // be caught here.
    if (!lib())
        return ZPArchiveListing::failure(QStringLiteral("Archive tool is not available"));
    const QString path = url.toLocalFile();
    const QByteArray encodedPath = QFile::encodeName(path);
    bool isCompressedSingleFile = false;
    const ZPArchiveListing listing = entriesOfArchive(encodedPath, &isCompressedSingleFile);
    // A second pass is worth it only for compressed data that held no archive; other failures are
    // returned as they are.
    if (listing.success || !isCompressedSingleFile)
        return listing;
    const ZPArchiveListing single = singleCompressedFile(encodedPath, QFileInfo(path).fileName());
    // If the second pass fails as well, the message of the first one is returned.
    return single.success ? single : listing;
}
