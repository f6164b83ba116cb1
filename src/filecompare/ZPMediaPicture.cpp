/*
 * Decodes a picture file into an image of limited size, or into a sentence saying why that failed.
 * decodeURL checks the path, reads the size and frame count, and only then decodes, since the
 * scaled size must be set before read(). failureFor looks at the file itself before it turns to
 * the decoder's error code.
 */
#include "filecompare/ZPMediaPicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

QString failureFor(QImageReader::ImageReaderError error, const QString &path)
{
    // The state of the file comes first because it explains more than the decoder's code: an empty
    // file is reported as empty, not as an unsupported format.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("The file no longer exists.");
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("The file could not be opened for reading.");
    if (info.size() == 0)
        return QStringLiteral("The file is empty.");
    switch (error) {
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("No decoder for this picture format is installed.");
    case QImageReader::InvalidDataError:
        return QStringLiteral("The picture's data is damaged or incomplete.");
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
        return QStringLiteral("The file could not be read.");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("The picture could not be decoded.");
}

} // namespace

ZPMediaPicture ZPMediaPicture::decodeURL(const QUrl &url, int longestSide)
{
    ZPMediaPicture picture;
    const QString path = url.toLocalFile();
    // Only regular files are opened: a fifo or a device could block the reader.
    if (!QFileInfo(path).isFile()) {
        picture.failure = failureFor(QImageReader::FileNotFoundError, path);
        return picture;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    picture.pixelSize = reader.size();
    picture.animated = reader.supportsAnimation() && reader.imageCount() > 1;
    // With a limit of 2560, a 5120 by 2880 picture is decoded at 2560 by 1440, while one exactly
    // 2560 wide keeps its size. pixelSize stays at 5120 by 2880 for the caption.
    if (picture.pixelSize.isValid() && std::max(picture.pixelSize.width(), picture.pixelSize.height()) > longestSide)
        reader.setScaledSize(picture.pixelSize.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    picture.image = reader.read();
    if (picture.image.isNull()) {
        picture.failure = failureFor(reader.error(), path);
        return picture;
    }
    // Some formats give no size before decoding. Such a picture is not scaled down, so the decoded
    // image has the size wanted here.
    if (!picture.pixelSize.isValid())
        picture.pixelSize = picture.image.size();
    return picture;
}
