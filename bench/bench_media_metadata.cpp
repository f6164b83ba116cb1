// The media rows of the information panel, which it builds on the interface
// thread: a 24-megapixel camera JPEG with full EXIF, and a 1 GB ten-minute
// video (H.264 1920x1080 turned by its display matrix, AAC stereo, moov at the
// end as cameras write it). Both are made under /tmp when the benchmark
// starts and removed when it ends. Each is timed with the file in the page
// cache and with its pages dropped before every read.
#include "extract/ZPMediaMetadata.h"

#include "extract/ZPFileMeta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <exiv2/exiv2.hpp>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace {

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kPhotoQuality = 92;
constexpr int kVideoSeconds = 600;
constexpr int kFramesPerSecond = 30;
constexpr int kKeyFrameInterval = 60;
// Sizes the video packets alone: spread over 18000 frames it gives 59652 bytes each. The 25839
// audio packets of 744 bytes add about 19 MB on top.
constexpr int64_t kVideoBytes = 1024LL * 1024 * 1024;
constexpr int kAudioRate = 44100;
constexpr int kAudioFrameSamples = 1024;
constexpr int kAudioPacketBytes = 744;  // 256 kbps
// One tick of each unit is one packet, a frame of 1/30 s or 1024 samples (about 23 ms), so a
// packet's index serves directly as its timestamp.
constexpr AVRational kVideoUnit{1, kFramesPerSecond};
constexpr AVRational kAudioUnit{kAudioFrameSamples, kAudioRate};

const QString kPhotoPath = QDir::tempPath() + QStringLiteral("/zephyne-bench-24mp.jpg");
const QString kVideoPath = QDir::tempPath() + QStringLiteral("/zephyne-bench-1gb.mp4");
const QString kFixtures = QStringLiteral(ZP_SOURCE_DIR "/tests/extract/data/media/");

// A picture with the detail of a photograph, so that the file has a camera's size.
QImage photoLikeImage()
{
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    // The fixed seed makes the noise repeat from run to run, so that timings are taken on the same
    // picture.
    std::mt19937 random(24);
    std::uniform_int_distribution<int> noise(0, 40);
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The ramps end at 199 and the noise at 40, so a channel reaches at most 239 and never
        // overflows its 8 bits. The noise also keeps the JPEG encoder from shrinking the smooth
        // ramps to almost nothing.
        for (int x = 0; x < kPhotoWidth; ++x)
            line[x] = qRgb((x / 23) % 200 + noise(random), (y / 17) % 200 + noise(random), (x + y) % 200 + noise(random));
    }
    return image;
}

// Rewrites the metadata of a JPEG that already exists at the path, so the picture must have been
// written first.
void addCameraTags(const QString &path)
{
    // Releasing into a std::unique_ptr works whether Exiv2 returns its own smart pointer type or a
    // standard one.
    std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString(), false).release());
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    exif["Exif.Image.Make"] = "Zephyne Optics";
    exif["Exif.Image.Model"] = "ZX-2400";
    // The assigned C++ type selects the Exif type, so the cast stores an unsigned short, where a
    // plain int would be stored as a signed long.
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Image.DateTime"] = "2024:05:06 07:08:09";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 07:08:09";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
    exif["Exif.Photo.Flash"] = uint16_t(0x19);
    exif["Exif.Photo.LensModel"] = "Zephyne 50mm f/1.8";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Degrees, minutes and seconds as fractions: 48 + 51/60 + 30.24/3600 gives 48.8584 degrees
    // north.
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 3024/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "2/1 17/1 4020/100";
    exif["Exif.GPSInfo.GPSAltitude"] = Exiv2::URational(35, 1);
    image->writeMetadata();
}

void makePhoto()
{
    QImageWriter writer(kPhotoPath, "jpeg");
    writer.setQuality(kPhotoQuality);
    if (!writer.write(photoLikeImage()))
        std::fprintf(stderr, "%s: %s\n", qPrintable(kPhotoPath), qPrintable(writer.errorString()));
    addCameraTags(kPhotoPath);
}

// FFmpeg's close call frees the context, closes its file and nulls the pointer it is given. Here
// that is only the local parameter.
struct InputCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

// Only the container header is read, without probing packets, as copyStream needs nothing but the
// codec parameters. A failed open frees the context itself, so an empty Input is returned.
Input openFixture(const char *name)
{
    AVFormatContext *context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(kFixtures + QString::fromLatin1(name)).constData(), nullptr, nullptr) < 0)
        return nullptr;
    return Input(context);
}

// Takes the codec parameters of the input's first stream, so each fixture must have the wanted
// track there. The output context owns the returned stream.
AVStream *copyStream(AVFormatContext *output, const AVFormatContext &input, AVRational timeBase)
{
    AVStream *stream = avformat_new_stream(output, nullptr);
    avcodec_parameters_copy(stream->codecpar, input.streams[0]->codecpar);
    // A tag copied from another container may not suit this one; zero lets the muxer choose its
    // own.
    stream->codecpar->codec_tag = 0;
    // This is only a request: writing the header may replace it, which is why writePacket rescales
    // to the stream's value at that time.
    stream->time_base = timeBase;
    return stream;
}

// The matrix belongs to the stream and must be attached before the header is written for the muxer
// to take it into account.
void turnByNinetyDegrees(AVStream *stream)
{
    auto *matrix = reinterpret_cast<int32_t *>(av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
    av_display_rotation_set(matrix, 90);
}

// One packet of the given size, its index counted in units of its stream's
// frame duration.
bool writePacket(AVFormatContext *output, const AVStream *stream, AVRational unit, int64_t index, int size, bool isKey)
{
    AVPacket *packet = av_packet_alloc();
    av_new_packet(packet, size);
    std::memset(packet->data, int(index & 0x7f), size_t(size));
    packet->stream_index = stream->index;
    // Equal presentation and decoding times mean that no frame is reordered, so rising indexes
    // give the rising decoding times the muxer requires.
    packet->pts = packet->dts = index;
    packet->duration = 1;
    packet->flags = isKey ? AV_PKT_FLAG_KEY : 0;
    // With a stream time base of 1/15360, for example, video index 2 becomes 1024 and its duration
    // of 1 becomes 512.
    av_packet_rescale_ts(packet, unit, stream->time_base);
    // The muxer takes over the packet's data, even on failure, so the call below frees only the
    // emptied packet structure.
    const bool written = av_interleaved_write_frame(output, packet) >= 0;
    av_packet_free(&packet);
    return written;
}

// Streams, rotation and metadata are set up before the header; packets follow, and the trailer
// comes last.
void makeVideo()
{
    const Input videoSource = openFixture("portrait.mp4");
    const Input audioSource = openFixture("tone.m4a");
    AVFormatContext *output = nullptr;
    const QByteArray path = QFile::encodeName(kVideoPath);
    if (!videoSource || !audioSource || avformat_alloc_output_context2(&output, nullptr, "mp4", path.constData()) < 0)
        return;
    AVStream *video = copyStream(output, *videoSource, kVideoUnit);
    turnByNinetyDegrees(video);
    AVStream *audio = copyStream(output, *audioSource, kAudioUnit);
    av_dict_set(&output->metadata, "title", "Ten minutes", 0);
    av_dict_set(&output->metadata, "creation_time", "2024-05-06T07:08:09Z", 0);
    if (avio_open(&output->pb, path.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output, nullptr) < 0)
        return;
    const int64_t frames = int64_t(kVideoSeconds) * kFramesPerSecond;
    const int frameBytes = int(kVideoBytes / frames);
    const int64_t audioPackets = int64_t(kVideoSeconds) * kAudioRate / kAudioFrameSamples;
    int64_t audioIndex = 0;
    for (int64_t frame = 0; frame < frames; ++frame) {
        writePacket(output, video, kVideoUnit, frame, frameBytes, frame % kKeyFrameInterval == 0);
        // Keeps the audio level with the video: 1 packet is due after the first frame, 2 after the
        // second and 4 after the third. At the last frame the division is exact, so all 25839 are
        // written.
        const int64_t audioDue = (frame + 1) * audioPackets / frames;
        for (; audioIndex < audioDue; ++audioIndex)
            writePacket(output, audio, kAudioUnit, audioIndex, kAudioPacketBytes, true);
    }
    // Writes the moov index, which needs the sizes and positions of all packets and the output
    // still open.
    av_write_trailer(output);
    avio_closep(&output->pb);
    avformat_free_context(output);
}

void dropFromPageCache(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0)
        return;
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    ::close(descriptor);
}

// The file's meta is built once outside the loop, so its cost is not part of the timing.
void timeRows(benchmark::State &state, const QString &path, bool isCold)
{
    const QUrl url = QUrl::fromLocalFile(path);
    const ZPFileMeta meta = ZPFileMeta::metaForURL(url, false, false);
    qsizetype rowCount = 0;
    for (auto _ : state) {
        if (isCold) {
            // Dropping the pages is kept off the clock, so a cold run times only the reading and
            // building of rows.
            state.PauseTiming();
            dropFromPageCache(path);
            state.ResumeTiming();
        }
        const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(url, &meta);
        rowCount = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rowCount);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_RowsFor24MegapixelJpeg(benchmark::State &state)
{
    timeRows(state, kPhotoPath, state.range(0) != 0);
}

void BM_RowsFor1GBVideo(benchmark::State &state)
{
    timeRows(state, kVideoPath, state.range(0) != 0);
}

} // namespace

BENCHMARK(BM_RowsFor24MegapixelJpeg)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsFor1GBVideo)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must be set before the application is constructed, since that is when Qt loads its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    makePhoto();
    makeVideo();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(kPhotoPath);
    QFile::remove(kVideoPath);
    return 0;
}
