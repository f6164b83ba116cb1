// The media metadata reader over hostile files. The first byte chooses the
// file's extension, and so which readers see the rest: the image readers
// (QImageReader, Exiv2, QColorSpace) or the audio/video demuxers (FFmpeg).
#include "extract/ZPMediaMetadata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <iterator>

namespace {

const char *const kFileNames[] = {"input.jpg", "input.png", "input.tif", "input.webp",
                                  "input.mp4", "input.mov", "input.mkv", "input.mp3"};

const QTemporaryDir &scratchFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || !scratchFolder().isValid())
        return 0;
    const QString path = scratchFolder().filePath(QString::fromLatin1(kFileNames[data[0] % std::size(kFileNames)]));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    file.close();
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(QUrl::fromLocalFile(path), nullptr);
    QFile::remove(path);
    return rows.isEmpty() ? 0 : int(rows.size() < 0);
}
