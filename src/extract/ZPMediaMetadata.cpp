/*
 * Builds the labelled rows for one media file by filling a label-to-value map from several sources
 * and then turning the map into an ordered list. Almost every value goes through set(), which
 * keeps the first non-empty value, so the order of the calls in rowsForURL() decides which source
 * wins. Kind, size and modification date go in first, then what the readers find in the file, then
 * the creation date and digest of the meta. The static label lists fix the order of the rows, and
 * labels outside them follow sorted.
 */
#include "extract/ZPMediaMetadata.h"

#include "extract/ZPDocumentText.h"
#include "extract/ZPFileMeta.h"
#include "core/ZPFormat.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

namespace {

// Digests longer than this are shown as their head, "…" and their tail.
constexpr qsizetype kLongestFullDigest = 16;
constexpr qsizetype kDigestHeadLength = 8;
constexpr qsizetype kDigestTailLength = 6;

const QString kNoValue = QStringLiteral("\u2014");

// A label must be spelled here exactly as the code that stores it spells it; otherwise its row
// drops to the sorted tail of rowsForMap().
const QStringList &preferredOrder()
{
    static const QStringList labels = {
        QStringLiteral("Kind"), QStringLiteral("Size"), QStringLiteral("Content created"),
        QStringLiteral("Modified"), QStringLiteral("Dimensions"), QStringLiteral("Resolution"),
        QStringLiteral("Duration"), QStringLiteral("Color space"), QStringLiteral("Color profile"),
        QStringLiteral("Bit depth"), QStringLiteral("Orientation"), QStringLiteral("Device make"),
        QStringLiteral("Device model"), QStringLiteral("Lens make"), QStringLiteral("Lens"),
        QStringLiteral("Exposure time"), QStringLiteral("Aperture"), QStringLiteral("ISO Speed"),
        QStringLiteral("Focal length"), QStringLiteral("35mm equivalent"), QStringLiteral("Exposure program"),
        QStringLiteral("Exposure bias"), QStringLiteral("Metering mode"), QStringLiteral("White balance"),
        QStringLiteral("Flash"), QStringLiteral("Digital zoom"), QStringLiteral("Frame rate"),
        QStringLiteral("Video codec"), QStringLiteral("Video bit rate"), QStringLiteral("Audio codec"),
        QStringLiteral("Sample rate"), QStringLiteral("Channels"), QStringLiteral("Audio bit rate"),
        QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"), QStringLiteral("Genre"),
        QStringLiteral("Author"), QStringLiteral("Creator"), QStringLiteral("Software"), QStringLiteral("Format"),
        QStringLiteral("Codecs"), QStringLiteral("Transfer function"), QStringLiteral("YCbCr matrix"),
        QStringLiteral("Date digitized"), QStringLiteral("GPS"), QStringLiteral("Copyright"),
        QStringLiteral("Description"), QStringLiteral("SHA-256"),
    };
    return labels;
}

const QStringList &pictureLabels()
{
    static const QStringList labels = {
        QStringLiteral("Dimensions"), QStringLiteral("Resolution"), QStringLiteral("Frame rate"),
        QStringLiteral("Video codec"), QStringLiteral("Video bit rate"),
    };
    return labels;
}

// These rows bypass set() and rowsForMap(), so nothing here filters out an empty value.
QList<ZPFileAttributeRow> rowsForMetaOnly(const ZPFileMeta *meta)
{
    if (!meta)
        return {};
    return {
        ZPFileAttributeRow::rowWithLabel(QStringLiteral("Size"), ZPFormat::formatBytes(meta->fileSize)),
        ZPFileAttributeRow::rowWithLabel(QStringLiteral("Content created"), ZPFormat::formatDate(meta->createdDate)),
        ZPFileAttributeRow::rowWithLabel(QStringLiteral("Modified"), ZPFormat::formatDate(meta->modifiedDate)),
    };
}

quint64 sizeOf(const QUrl &url, const ZPFileMeta *meta)
{
    if (meta && meta->fileSize > 0)
        return meta->fileSize;
    // A size of 0 in the meta counts as unknown, so the disk is asked. The clamp comes before the
    // cast because a negative size would turn into a huge unsigned one.
    const QFileInfo info(url.toLocalFile());
    return info.exists() ? quint64(std::max<qint64>(info.size(), 0)) : 0;
}

QString shortDigest(const QString &digest)
{
    if (digest.size() <= kLongestFullDigest)
        return digest;
    // A 64-digit SHA-256 becomes 8 + 1 + 6 = 15 characters, while a digest of exactly 16 is still
    // shown whole.
    return digest.left(kDigestHeadLength) + QStringLiteral("\u2026") + digest.right(kDigestTailLength);
}

// Readers are only given regular files: opening a fifo or a device could
// block the caller or have effects.
bool isReadableRegularFile(const QUrl &url)
{
    const QFileInfo info(url.toLocalFile());
    return info.isFile() && info.isReadable();
}

void addReaderValues(const QUrl &url, ZPMediaMetadata::Map &map)
{
    if (!isReadableRegularFile(url))
        return;
    // The two tests are independent, so a file that passes both is read twice and the image
    // reader's values win.
    if (ZPDocumentText::isImageURL(url))
        ZPMediaMetadata::addImageIOForURL(url, map);
    if (ZPDocumentText::isAudioURL(url) || ZPDocumentText::isVideoURL(url))
        ZPMediaMetadata::addAVAssetForURL(url, map);
}

void addMetaValues(const ZPFileMeta *meta, ZPMediaMetadata::Map &map)
{
    if (!meta)
        return;
    // Runs after the readers, so a creation date recorded inside the file takes precedence over
    // this one.
    if (meta->createdDate)
        ZPMediaMetadata::set(map, QStringLiteral("Content created"), ZPFormat::formatDate(*meta->createdDate));
    if (meta->sha256)
        ZPMediaMetadata::set(map, QStringLiteral("SHA-256"), shortDigest(*meta->sha256));
}

} // namespace

QList<ZPFileAttributeRow> ZPMediaMetadata::rowsForURL(const QUrl &url, const ZPFileMeta *meta)
{
    if (url.isEmpty())
        return rowsForMetaOnly(meta);
    Map map = emptyMap();
    set(map, QStringLiteral("Kind"), ZPDocumentText::mediaKindNameForURL(url));
    set(map, QStringLiteral("Size"), ZPFormat::formatBytes(sizeOf(url, meta)));
    if (meta && meta->modifiedDate)
        set(map, QStringLiteral("Modified"), ZPFormat::formatDate(*meta->modifiedDate));
    addReaderValues(url, map);
    addMetaValues(meta, map);
    // Uses insert() because set() would keep an unusable position that is already stored; the dash
    // replaces it and keeps the row visible on both sides of a comparison.
    if ((ZPDocumentText::isImageURL(url) || ZPDocumentText::isVideoURL(url))
        && !isUsableGPSValue(map.value(QStringLiteral("GPS"))))
        map.insert(QStringLiteral("GPS"), kNoValue);
    return rowsForMap(map, preferredOrderForURL(url));
}

QStringList ZPMediaMetadata::preferredOrderForURL(const QUrl &url)
{
    if (!ZPDocumentText::isAudioURL(url) || ZPDocumentText::isVideoURL(url))
        return preferredOrder();
    // The copy detaches on the first removal, leaving the shared static list intact. Removing a
    // label only takes away its fixed place: if the map holds a value for it, rowsForMap() still
    // lists it among the others.
    QStringList order = preferredOrder();
    for (const QString &label : pictureLabels())
        order.removeAll(label);
    return order;
}

QList<ZPFileAttributeRow> ZPMediaMetadata::rowsForMap(const Map &map, const QStringList &order)
{
    QList<ZPFileAttributeRow> rows;
    for (const QString &label : order) {
        const QString value = map.value(label);
        if (!value.isEmpty())
            rows.append(ZPFileAttributeRow::rowWithLabel(label, value));
    }
    QStringList others;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.value().isEmpty() && !order.contains(it.key()))
            others.append(it.key());
    }
    // QHash iterates in no defined order, so without this sort the extra rows could change places
    // between runs.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(others.begin(), others.end(),
              [&](const QString &left, const QString &right) { return collator.compare(left, right) < 0; });
    for (const QString &label : others)
        rows.append(ZPFileAttributeRow::rowWithLabel(label, map.value(label)));
    return rows;
}

ZPMediaMetadata::Map ZPMediaMetadata::emptyMap()
{
    return {};
}

void ZPMediaMetadata::set(Map &map, const QString &label, const QString &value)
{
    // Trimming comes before the test, so a value of only spaces does not claim the label and a
    // later source can still supply it.
    const QString trimmed = value.trimmed();
    if (label.isEmpty() || trimmed.isEmpty() || !map.value(label).isEmpty())
        return;
    map.insert(label, trimmed);
}

// An absent value leaves the label free for a later source, so callers can pass a formatter's
// result straight in.
void ZPMediaMetadata::set(Map &map, const QString &label, const std::optional<QString> &value)
{
    if (value)
        set(map, label, *value);
}
