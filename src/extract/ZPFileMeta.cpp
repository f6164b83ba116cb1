/*
 * Gathers the facts of one file in steps of rising cost: names, size and dates from the file
 * system, then on request the text statistics, then the digest. A folder stops after the first
 * step. The text step relies on ZPDocumentText to extract the text, and the digest step reads the
 * file a second time on its own, through ZPOpenRegularFile and OpenSSL.
 */
#include "extract/ZPFileMeta.h"

#include "duplicates/ZPOpenRegularFile.h"
#include "extract/ZPDocumentText.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <cerrno>
#include <memory>

namespace {

// The digest streams the file in blocks of this size and never holds it whole.
constexpr qint64 kDigestReadBytes = 65536;

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Not every file system records a birth time; Qt then gives an invalid date, which becomes no date
// at all.
std::optional<QDateTime> validDate(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void readTextStatistics(const QUrl &url, ZPFileMeta &meta)
{
    QString kind;
    const std::optional<QString> text = ZPDocumentText::plainTextFromURL(url, &kind);
    if (text) {
        meta.isBinary = false;
        meta.encodingName = kind.isEmpty() ? QStringLiteral("UTF-8") : kind;
        meta.lineCount = ZPFileMeta::lineCountOf(*text);
    } else if (ZPDocumentText::isDocumentURL(url)) {
        meta.isBinary = false;
        meta.encodingName = QStringLiteral("Document");
    } else {
        meta.isBinary = true;
        meta.encodingName = QStringLiteral("Binary");
    }
}

} // namespace

ZPFileMeta ZPFileMeta::metaForURL(const QUrl &url, bool readHash, bool readTextStats)
{
    ZPFileMeta meta;
    meta.path = url.toLocalFile();
    const QFileInfo info(meta.path);
    meta.displayName = info.fileName();
    if (info.exists()) {
        meta.fileSize = quint64(info.size());
        meta.modifiedDate = validDate(info.lastModified());
        meta.createdDate = validDate(info.birthTime());
        meta.isDirectory = info.isDir();
    }
    if (meta.isDirectory)
        return meta;
    if (readTextStats)
        readTextStatistics(url, meta);
    if (readHash)
        meta.sha256 = sha256AtURL(url);
    return meta;
}

std::optional<QString> ZPFileMeta::sha256AtURL(const QUrl &url)
{
    // Never blocks on a fifo and reads no device: only a regular file is read.
    const ZPOpenRegularFile file(QFile::encodeName(url.toLocalFile()), nullptr);
    if (!file.isOpen())
        return std::nullopt;
    file.adviseSequentialReading();
    const std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    QByteArray block(kDigestReadBytes, Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        // A short read can mean the end of the file or an error, and only errno tells them apart,
        // so a value left by an earlier call must be cleared first. A file of 150,000 bytes gives
        // reads of 65,536, 65,536 and 18,928, and the last one ends the loop.
        errno = 0;
        const qint64 read = file.readAt(block.data(), kDigestReadBytes, offset);
        if (read < kDigestReadBytes && errno != 0)
            return std::nullopt;
        if (read > 0 && EVP_DigestUpdate(context.get(), block.constData(), size_t(read)) != 1)
            return std::nullopt;
        offset += read;
        if (read < kDigestReadBytes)
            break;
    }
    // A file that shrank or grew while it was read has no one digest.
    if (!file.hadSizeAtOpen(quint64(offset), nullptr) || !file.stillHasSize(quint64(offset), nullptr))
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        return std::nullopt;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), digestLength).toHex());
}

qint64 ZPFileMeta::lineCountOf(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // For "a\nb\n" the two line feeds give 3, less 1 for the final one, so 2 lines; "a\nb" gives 2
    // as well.
    const qint64 count = 1 + text.count(u'\n');
    return text.endsWith(u'\n') && count >= 2 ? count - 1 : count;
}
