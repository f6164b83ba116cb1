/*
 * Builds the short caption strings for pictures, audio, video and other files. The audio and video
 * captions are put together from attribute rows found by label, so they depend on the exact labels
 * "Duration" and "Dimensions".
 */
#include "filecompare/ZPMediaCaption.h"

#include "extract/ZPMediaMetadata.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString kNone = QStringLiteral("\u2014");
const QString kSeparator = QStringLiteral("   \u00b7   ");

// Gives the first usable value under the label; an empty value or a lone dash counts as missing,
// so callers need one isEmpty() test.
QString valueOf(const QList<ZPFileAttributeRow> &rows, const QString &label)
{
    for (const ZPFileAttributeRow &row : rows) {
        if (row.label == label && !row.value.isEmpty() && row.value != kNone)
            return row.value;
    }
    return {};
}

} // namespace

QString ZPMediaCaption::imageCaption(const QSize &pixelSize, const QString &kindName)
{
    // A default QSize is -1 by -1 and so yields the kind alone.
    if (pixelSize.width() >= 1 && pixelSize.height() >= 1)
        return QStringLiteral("%1 \u00d7 %2").arg(pixelSize.width()).arg(pixelSize.height()) + kSeparator + kindName;
    return kindName;
}

QString ZPMediaCaption::avCaption(const QList<ZPFileAttributeRow> &mediaRows, bool isVideo)
{
    QString duration = valueOf(mediaRows, QStringLiteral("Duration"));
    if (duration.isEmpty())
        duration = kNone;
    if (!isVideo)
        return duration + kSeparator + QStringLiteral("Audio");
    const QString size = valueOf(mediaRows, QStringLiteral("Dimensions"));
    if (size.isEmpty())
        return duration + kSeparator + QStringLiteral("Video");
    return duration + kSeparator + size + kSeparator + QStringLiteral("Video");
}

QString ZPMediaCaption::formatDuration(double seconds)
{
    // isfinite() is false for NaN as well as for both infinities.
    if (!std::isfinite(seconds) || seconds < 0)
        return kNone;
    return ZPMediaMetadata::formatDuration(seconds).value_or(kNone);
}

QString ZPMediaCaption::extensionCaption(const QUrl &url)
{
    return QFileInfo(url.toLocalFile()).suffix().toUpper();
}
