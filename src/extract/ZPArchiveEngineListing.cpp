#include "extract/ZPArchiveEngine.h"

#include "extract/ZPMappedFile.h"
#include "extract/ZPZipReader.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>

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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The bytes up to the first NUL, within length bytes from offset.
QByteArrayView untilNul(QByteArrayView data, qsizetype offset, qsizetype length)
{
    const QByteArrayView field = data.sliced(offset, std::min(length, data.size() - offset));
    const qsizetype nul = field.indexOf('\0');
    return nul < 0 ? field : field.first(nul);
}

qsizetype endRecordPosition(QByteArrayView data)
{
    const qsizetype lowest = std::max<qsizetype>(0, data.size() - kMaxEndRecordSearch);
    for (qsizetype position = data.size() - kEndRecordBytes; position >= lowest; --position) {
        if (ZPZipReader::u32(data, position) == kEndRecordSignature)
            return position;
    }
    return -1;
}

QString tarEntryName(QByteArrayView block)
{
    const QString name = strictUtf8(untilNul(block, 0, kTarNameBytes)).value_or(QString());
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

// The leading signed decimal number of a field, as a listing's size; a
// negative or missing number reads as 0.
quint64 sizeField(QStringView field)
{
    bool isNumber = false;
    const qlonglong value = field.toLongLong(&isNumber);
    return isNumber && value > 0 ? quint64(value) : 0;
}

bool isYear(QStringView field)
{
    return field.size() == 4 && std::all_of(field.begin(), field.end(), [](QChar c) { return c.isDigit(); });
}

// "2026-01-02": a date as GNU tar prints it.
bool isIsoDate(QStringView field)
{
    if (field.size() != 10 || field[4] != u'-' || field[7] != u'-')
        return false;
    for (const qsizetype index : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!field[index].isDigit())
            return false;
    }
    return true;
}

// Where the size and the name are in one listing line.
struct ToolLineLayout {
    qsizetype sizeIndex = 4;
    qsizetype nameIndex = 0;
};

ToolLineLayout layoutOf(const QList<QStringView> &fields)
{
    const qsizetype count = fields.size();
    // GNU: mode, owner/group, size, date, time, name.
    if (fields[1].contains(u'/') && isIsoDate(fields[3]) && fields[4].contains(u':'))
        return {2, 5};
    // BSD: mode, links, owner, group, size, month, day, time or year, name.
    if (count >= 9 && (fields[7].contains(u':') || isYear(fields[7])))
        return {4, 8};
    return {4, count > 7 ? 7 : count - 1};
}

QList<QStringView> whiteSpaceSeparatedFields(QStringView line)
{
    QList<QStringView> fields;
    qsizetype start = -1;
    for (qsizetype index = 0; index <= line.size(); ++index) {
        const bool isSpace = index == line.size() || line[index].isSpace();
        if (isSpace && start >= 0) {
            fields.append(line.sliced(start, index - start));
            start = -1;
        } else if (!isSpace && start < 0) {
            start = index;
        }
    }
    return fields;
}

QString toolPath()
{
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    if (!bsdtar.isEmpty())
        return bsdtar;
    const QFileInfo systemTar(QStringLiteral("/usr/bin/tar"));
    return systemTar.isFile() && systemTar.isExecutable() ? systemTar.filePath() : QString();
}

// A fifo, a device or a folder: the archive tool would block on the first
// two, so none of them is handed to it.
bool isExistingNonRegularFile(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

QString decodedOutput(const QByteArray &bytes)
{
    return strictUtf8(bytes).value_or(QString::fromLatin1(bytes));
}

// The tool's first complaint: what follows it ("Error exit delayed from
// previous errors", usage hints) only repeats that the listing failed, and a
// message is one line wherever it is shown.
QString firstComplaintOf(const QByteArray &standardError)
{
    const QStringList lines = decodedOutput(standardError).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return QString();
}

} // namespace

ZPArchiveListing ZPArchiveEngine::listingForURL(const QUrl &url)
{
    if (url.isEmpty())
        return ZPArchiveListing::failure(QStringLiteral("No file selected"));
    if (isExistingNonRegularFile(url.toLocalFile()))
        return ZPArchiveListing::failure(QStringLiteral("Could not read this archive"));
    // Larger archives are listed by the archive library alone, which streams them.
    const ZPMappedFile file(url, qint64(1) << 30);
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
    const quint16 count = ZPZipReader::u16(data, endRecord + 10);
    const quint32 directorySize = ZPZipReader::u32(data, endRecord + 12);
    const quint32 directoryOffset = ZPZipReader::u32(data, endRecord + 16);
    if (qsizetype(directoryOffset) + qsizetype(directorySize) > length)
        return ZPArchiveListing::failure(QStringLiteral("ZIP directory is truncated"));

    ZPArchiveListing listing;
    qsizetype position = directoryOffset;
    if (count > 0 && position + kCentralHeaderBytes <= length) {
        for (quint16 index = 0; index < count && ZPZipReader::u32(data, position) == kCentralHeaderSignature; ++index) {
            const qsizetype nameLength = ZPZipReader::u16(data, position + 28);
            if (position + kCentralHeaderBytes + nameLength > length)
                break;
            QString name = ZPZipReader::decodedName(data.sliced(position + kCentralHeaderBytes, nameLength));
            const bool isDirectory = name.endsWith(u'/')
                                     || (ZPZipReader::u32(data, position + 38) & kDosDirectoryAttribute);
            if (name.isEmpty())
                name = QStringLiteral("(unnamed)");
            listing.add({name, ZPZipReader::u32(data, position + 24), isDirectory});
            position += kCentralHeaderBytes + nameLength + ZPZipReader::u16(data, position + 30)
                        + ZPZipReader::u16(data, position + 32);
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
    return data.size() >= kTarBlockBytes && data.sliced(kTarMagicOffset, 5) == QByteArrayView("ustar");
}

ZPArchiveListing ZPArchiveEngine::tarListingFromData(QByteArrayView data)
{
    ZPArchiveListing listing;
    qsizetype position = 0;
    while (position + kTarBlockBytes <= data.size()) {
        const QByteArrayView block = data.sliced(position, kTarBlockBytes);
        if (isZeroBlock(block))
            break;
        const QString name = tarEntryName(block);
        const quint64 size = octalFrom(block.sliced(kTarSizeOffset), kTarSizeBytes);
        const bool isDirectory = block[kTarTypeOffset] == '5' || name.endsWith(u'/');
        if (!name.isEmpty())
            listing.add({name, size, isDirectory});
        const quint64 dataBlocks = (size + kTarBlockBytes - 1) / kTarBlockBytes;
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
    const quint32 size = ZPZipReader::u32(data, data.size() - 4);
    QString entryName = name;
    if (entryName.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
        entryName.chop(3);
    const quint8 flags = quint8(data[3]);
    constexpr quint8 kExtraFlag = 0x04;
    constexpr quint8 kNameFlag = 0x08;
    if ((flags & kNameFlag) && data.size() > 10) {
        qsizetype start = 10;
        if ((flags & kExtraFlag) && data.size() > 12)
            start = 12 + ZPZipReader::u16(data, 10);
        if (start < data.size()) {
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
    const QString tool = toolPath();
    if (tool.isEmpty())
        return ZPArchiveListing::failure(QStringLiteral("Archive tool is not available"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(tool, {QStringLiteral("-tvf"), url.toLocalFile()}, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        const QString reason = process.errorString();
        return ZPArchiveListing::failure(reason.isEmpty() ? QStringLiteral("Failed to launch tar") : reason);
    }
    process.waitForFinished(-1);
    const QString output = decodedOutput(process.readAllStandardOutput());
    const bool failed = process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
    if (failed || output.isEmpty()) {
        const QString complaint = firstComplaintOf(process.readAllStandardError());
        return ZPArchiveListing::failure(complaint.isEmpty() ? QStringLiteral("tar could not list this archive") : complaint);
    }
    return listingFromToolOutput(output);
}

ZPArchiveListing ZPArchiveEngine::listingFromToolOutput(const QString &output)
{
    ZPArchiveListing listing;
    for (const QStringView rawLine : QStringView(output).split(u'\n')) {
        const QList<QStringView> fields = whiteSpaceSeparatedFields(rawLine);
        if (fields.size() < 6)
            continue;
        const ToolLineLayout layout = layoutOf(fields);
        QStringList nameParts;
        for (qsizetype index = layout.nameIndex; index < fields.size(); ++index)
            nameParts.append(fields[index].toString());
        QString name = nameParts.join(u' ');
        if (name.isEmpty())
            name = QStringLiteral("(unnamed)");
        const bool isDirectory = fields[0].startsWith(u'd') || name.endsWith(u'/');
        listing.add({name, sizeField(fields[layout.sizeIndex]), isDirectory});
    }
    if (listing.entries.isEmpty())
        return ZPArchiveListing::failure(QStringLiteral("Archive listing was empty"));
    listing.success = true;
    return listing;
}
