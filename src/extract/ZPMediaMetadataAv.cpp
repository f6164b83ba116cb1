// The audio/video source: FFmpeg's demuxers for the duration, the first video
// and audio streams and the container's tags. Probing is bounded in bytes,
// in media time and in wall-clock time, so that a hostile file cannot stall
// the caller.
#include "extract/ZPMediaMetadata.h"

#include "core/ZPFormat.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QHash>

#include "extract/ZPFfmpegLibrary.h"

extern "C" {
#include <libavutil/bswap.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Every reader below runs only once the libraries were found.
const ZPFfmpegLibrary &ffmpeg()
{
    return *ZPFfmpegLibrary::loaded();
}

// How many bytes the demuxer may read to recognise a format, and to find the
// stream parameters a header leaves out: enough for every common header,
// far less than FFmpeg's 5 MB default.
constexpr int kFormatProbeBytes = 64 * 1024;
constexpr int64_t kStreamProbeBytes = 1024 * 1024;
// How much media time the parameter search may decode (FFmpeg's default is
// 5 s); one second finds the rate and layout of every stream we show.
constexpr int64_t kAnalyzeMicroseconds = 1'000'000;
// Every read stops after this much wall-clock time, whatever the file does.
constexpr std::chrono::milliseconds kReadDeadline{2000};
// Display matrices hold 16.16 fixed-point values.
constexpr double kDisplayMatrixOne = 65536.0;
constexpr size_t kDisplayMatrixBytes = 9 * sizeof(int32_t);
// The demuxers a media file may be read with. Playlists, concatenation and
// image sequences are left out: they would open other files.
constexpr char kDemuxers[] =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,asf,flv,mpeg,mpegts,mpegvideo,mp3,aac,ac3,eac3,dts,"
    "flac,wav,w64,ogg,aiff,caf,amr,ape,wv,tta,tak,mpc,mpc8,au,voc,rm,mxf,dv,ivf,h264,hevc,m4v,"
    "mjpeg,wsaud,xwma,ircam,sox,dsf,iff,mlp,truehd,loas,latm,gsm,oma,mmf,nut,obu";

struct Deadline {
    std::chrono::steady_clock::time_point end;
};

int isPastDeadline(void *opaque)
{
    return std::chrono::steady_clock::now() > static_cast<Deadline *>(opaque)->end ? 1 : 0;
}

void quietenFFmpegOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { ffmpeg().av_log_set_level(AV_LOG_QUIET); });
}

struct FormatContextCloser {
    void operator()(AVFormatContext *context) const { ffmpeg().avformat_close_input(&context); }
};
using FormatContext = std::unique_ptr<AVFormatContext, FormatContextCloser>;

FormatContext openBounded(const QString &path, Deadline &deadline)
{
    AVFormatContext *context = ffmpeg().avformat_alloc_context();
    if (!context)
        return nullptr;
    context->format_probesize = kFormatProbeBytes;
    context->probesize = kStreamProbeBytes;
    context->max_analyze_duration = kAnalyzeMicroseconds;
    context->interrupt_callback = {isPastDeadline, &deadline};
    AVDictionary *options = nullptr;
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    ffmpeg().av_dict_set(&options, "format_whitelist", kDemuxers, 0);
    // The file: prefix keeps a colon in the name from selecting a protocol.
    const QByteArray location = "file:" + QFile::encodeName(path);
    const int status = ffmpeg().avformat_open_input(&context, location.constData(), nullptr, &options);
    ffmpeg().av_dict_free(&options);
    if (status < 0)
        return nullptr;
    return FormatContext(context);
}

const AVStream *firstStream(const AVFormatContext &context, AVMediaType type)
{
    for (unsigned index = 0; index < context.nb_streams; ++index) {
        const AVStream *stream = context.streams[index];
        if (stream->codecpar->codec_type == type && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
}

// The header left out something shown: the streams' parameters, or the
// duration (which the search estimates from time stamps or the bit rate).
bool needsStreamSearch(const AVFormatContext &context)
{
    if (context.duration == AV_NOPTS_VALUE)
        return true;
    const AVStream *video = firstStream(context, AVMEDIA_TYPE_VIDEO);
    const AVStream *audio = firstStream(context, AVMEDIA_TYPE_AUDIO);
    if (!video && !audio)
        return true;
    if (video && (video->codecpar->width <= 0 || video->codecpar->height <= 0))
        return true;
    return audio && (audio->codecpar->sample_rate <= 0 || audio->codecpar->ch_layout.nb_channels <= 0);
}

std::optional<double> positive(double value)
{
    return std::isfinite(value) && value > 0 ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> durationSeconds(const AVFormatContext &context)
{
    if (context.duration == AV_NOPTS_VALUE || context.duration < 0)
        return std::nullopt;
    return double(context.duration) / AV_TIME_BASE;
}

// Uncompressed PCM codecs occupy the first block of FFmpeg's audio codec ids.
bool isPcm(AVCodecID codec)
{
    return codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT;
}

bool isPrintableCode(uint32_t tag)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t byte = (tag >> shift) & 0xff;
        if (byte < 0x20 || byte > 0x7e)
            return false;
    }
    return true;
}

// Codecs whose streams carry no four-character code of their own, named by
// the code other containers give them.
uint32_t codeForCodec(AVCodecID codec)
{
    static const QHash<int, uint32_t> codes = {
        {AV_CODEC_ID_VORBIS, MKBETAG('v', 'o', 'r', 'b')},
        {AV_CODEC_ID_OPUS, MKBETAG('o', 'p', 'u', 's')},
        {AV_CODEC_ID_FLAC, MKBETAG('f', 'l', 'a', 'c')},
        {AV_CODEC_ID_VP8, MKBETAG('v', 'p', '0', '8')},
        {AV_CODEC_ID_VP9, MKBETAG('v', 'p', '0', '9')},
        {AV_CODEC_ID_AV1, MKBETAG('a', 'v', '0', '1')},
        {AV_CODEC_ID_MP3, MKBETAG('.', 'm', 'p', '3')},
        {AV_CODEC_ID_AAC, MKBETAG('a', 'a', 'c', ' ')},
        {AV_CODEC_ID_H264, MKBETAG('a', 'v', 'c', '1')},
        {AV_CODEC_ID_HEVC, MKBETAG('h', 'v', 'c', '1')},
    };
    if (const auto it = codes.constFind(int(codec)); it != codes.cend())
        return it.value();
    const AVCodecTag *const tables[] = {ffmpeg().avformat_get_mov_video_tags(), ffmpeg().avformat_get_mov_audio_tags(), nullptr};
    const unsigned tag = ffmpeg().av_codec_get_tag(tables, codec);
    return isPrintableCode(tag) ? av_bswap32(tag) : 0;
}

// The stream's four-character code, most significant byte first: the
// container's own when it has a printable one, else the codec's usual code.
uint32_t codeOfStream(const AVCodecParameters &parameters)
{
    if (parameters.codec_tag != 0 && isPrintableCode(parameters.codec_tag))
        return av_bswap32(parameters.codec_tag);
    if (isPcm(parameters.codec_id))
        return MKBETAG('l', 'p', 'c', 'm');
    return codeForCodec(parameters.codec_id);
}

std::optional<QString> primariesName(AVColorPrimaries primaries)
{
    switch (primaries) {
    case AVCOL_PRI_UNSPECIFIED:
    case AVCOL_PRI_RESERVED:
    case AVCOL_PRI_RESERVED0:
        return std::nullopt;
    case AVCOL_PRI_BT709:
        return QStringLiteral("ITU_R_709_2");
    case AVCOL_PRI_BT2020:
        return QStringLiteral("ITU_R_2020");
    default: {
        const char *name = ffmpeg().av_color_primaries_name(primaries);
        return name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt;
    }
    }
}

std::optional<QString> transferName(AVColorTransferCharacteristic transfer)
{
    switch (transfer) {
    case AVCOL_TRC_UNSPECIFIED:
    case AVCOL_TRC_RESERVED:
    case AVCOL_TRC_RESERVED0:
        return std::nullopt;
    case AVCOL_TRC_BT709:
    case AVCOL_TRC_SMPTE170M:
        return QStringLiteral("ITU_R_709_2");
    case AVCOL_TRC_SMPTE240M:
        return QStringLiteral("SMPTE_240M_1995");
    case AVCOL_TRC_LINEAR:
        return QStringLiteral("Linear");
    case AVCOL_TRC_IEC61966_2_1:
        return QStringLiteral("IEC_sRGB");
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12:
        return QStringLiteral("ITU_R_2020");
    case AVCOL_TRC_SMPTE2084:
        return QStringLiteral("SMPTE_ST_2084_PQ");
    case AVCOL_TRC_ARIB_STD_B67:
        return QStringLiteral("ITU_R_2100_HLG");
    default: {
        const char *name = ffmpeg().av_color_transfer_name(transfer);
        return name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt;
    }
    }
}

std::optional<QString> matrixName(AVColorSpace matrix)
{
    switch (matrix) {
    case AVCOL_SPC_UNSPECIFIED:
    case AVCOL_SPC_RESERVED:
        return std::nullopt;
    case AVCOL_SPC_BT709:
        return QStringLiteral("ITU_R_709_2");
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return QStringLiteral("ITU_R_601_4");
    case AVCOL_SPC_SMPTE240M:
        return QStringLiteral("SMPTE_240M_1995");
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return QStringLiteral("ITU_R_2020");
    default: {
        const char *name = ffmpeg().av_color_space_name(matrix);
        return name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt;
    }
    }
}

// The natural size turned by the display matrix (a b / c d), as shown.
std::optional<QString> displayedSize(const AVStream &stream)
{
    const double width = stream.codecpar->width;
    const double height = stream.codecpar->height;
    double a = 1, b = 0, c = 0, d = 1;
    size_t size = 0;
    const uint8_t *data = ffmpeg().av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (data && size >= kDisplayMatrixBytes) {
        int32_t matrix[9];
        std::memcpy(matrix, data, kDisplayMatrixBytes);
        a = matrix[0] / kDisplayMatrixOne;
        b = matrix[1] / kDisplayMatrixOne;
        c = matrix[3] / kDisplayMatrixOne;
        d = matrix[4] / kDisplayMatrixOne;
    }
    const double shownWidth = std::fabs(width * a + height * c);
    const double shownHeight = std::fabs(width * b + height * d);
    if (!positive(shownWidth) || !positive(shownHeight))
        return std::nullopt;
    return QStringLiteral("%1 \u00d7 %2").arg(QString::number(shownWidth, 'f', 0), QString::number(shownHeight, 'f', 0));
}

// The stream's frame rate; none when the only rate there is is the
// container's time base (ASF and FLV give 1000 for streams without one).
std::optional<double> frameRate(const AVStream &stream)
{
    if (const std::optional<double> average = positive(av_q2d(stream.avg_frame_rate)))
        return average;
    if (av_cmp_q(stream.r_frame_rate, av_inv_q(stream.time_base)) == 0)
        return std::nullopt;
    return positive(av_q2d(stream.r_frame_rate));
}

// The codec's four-character code as shown, else the codec's own name
// ("Windows Media Audio 2", "FLV / Sorenson Spark") for codecs that have none.
std::optional<QString> codecName(const AVCodecParameters &parameters)
{
    if (std::optional<QString> code = ZPMediaMetadata::fourCC(codeOfStream(parameters)))
        return code;
    const AVCodecDescriptor *descriptor = ffmpeg().avcodec_descriptor_get(parameters.codec_id);
    if (!descriptor)
        return std::nullopt;
    return QString::fromUtf8(descriptor->long_name ? descriptor->long_name : descriptor->name);
}

void addVideoStream(const AVStream &stream, ZPMediaMetadata::Map &map)
{
    const AVCodecParameters &parameters = *stream.codecpar;
    ZPMediaMetadata::set(map, QStringLiteral("Dimensions"), displayedSize(stream));
    if (const std::optional<double> rate = frameRate(stream))
        ZPMediaMetadata::set(map, QStringLiteral("Frame rate"), QString::number(*rate, 'f', 2) + QStringLiteral(" fps"));
    ZPMediaMetadata::set(map, QStringLiteral("Video bit rate"), ZPMediaMetadata::formatBitRate(double(parameters.bit_rate)));
    ZPMediaMetadata::set(map, QStringLiteral("Video codec"), codecName(parameters));
    if (const std::optional<QString> primaries = primariesName(parameters.color_primaries))
        ZPMediaMetadata::set(map, QStringLiteral("Color space"), ZPMediaMetadata::colorName(*primaries));
    ZPMediaMetadata::set(map, QStringLiteral("Transfer function"), transferName(parameters.color_trc));
    ZPMediaMetadata::set(map, QStringLiteral("YCbCr matrix"), matrixName(parameters.color_space));
}

int bitsPerSample(const AVCodecParameters &parameters)
{
    if (parameters.bits_per_raw_sample > 0)
        return parameters.bits_per_raw_sample;
    return isPcm(parameters.codec_id) ? ffmpeg().av_get_exact_bits_per_sample(parameters.codec_id) : 0;
}

void addAudioStream(const AVStream &stream, ZPMediaMetadata::Map &map)
{
    const AVCodecParameters &parameters = *stream.codecpar;
    ZPMediaMetadata::set(map, QStringLiteral("Audio bit rate"), ZPMediaMetadata::formatBitRate(double(parameters.bit_rate)));
    ZPMediaMetadata::set(map, QStringLiteral("Audio codec"), codecName(parameters));
    ZPMediaMetadata::set(map, QStringLiteral("Sample rate"), ZPMediaMetadata::formatSampleRate(parameters.sample_rate));
    ZPMediaMetadata::set(map, QStringLiteral("Channels"), ZPMediaMetadata::formatChannels(parameters.ch_layout.nb_channels));
    const int bits = bitsPerSample(parameters);
    if (bits > 0)
        ZPMediaMetadata::set(map, QStringLiteral("Bit depth"), QStringLiteral("%1-bit").arg(bits));
}

QList<ZPMediaMetadata::MetadataItem> itemsOf(const AVDictionary *dictionary)
{
    QList<ZPMediaMetadata::MetadataItem> items;
    const AVDictionaryEntry *entry = nullptr;
    while ((entry = ffmpeg().av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        items.append({QString::fromUtf8(entry->key), QString::fromUtf8(entry->value)});
    return items;
}

const QHash<QString, QString> &labelsOfTags()
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("title"), QStringLiteral("Title")},
        {QStringLiteral("com.apple.quicktime.title"), QStringLiteral("Title")},
        {QStringLiteral("creator"), QStringLiteral("Creator")},
        {QStringLiteral("creation_time"), QStringLiteral("Content created")},
        {QStringLiteral("date"), QStringLiteral("Content created")},
        {QStringLiteral("com.apple.quicktime.creationdate"), QStringLiteral("Content created")},
        {QStringLiteral("copyright"), QStringLiteral("Copyright")},
        {QStringLiteral("album"), QStringLiteral("Album")},
        {QStringLiteral("artist"), QStringLiteral("Artist")},
        {QStringLiteral("author"), QStringLiteral("Author")},
        {QStringLiteral("description"), QStringLiteral("Description")},
        {QStringLiteral("make"), QStringLiteral("Device make")},
        {QStringLiteral("com.apple.quicktime.make"), QStringLiteral("Device make")},
        {QStringLiteral("model"), QStringLiteral("Device model")},
        {QStringLiteral("com.apple.quicktime.model"), QStringLiteral("Device model")},
        {QStringLiteral("encoder"), QStringLiteral("Software")},
        {QStringLiteral("software"), QStringLiteral("Software")},
        {QStringLiteral("com.apple.quicktime.software"), QStringLiteral("Software")},
        {QStringLiteral("genre"), QStringLiteral("Genre")},
    };
    return labels;
}

bool isZeroDate(const QDateTime &date)
{
    // Muxers write the epoch, or the QuickTime epoch of 1904, for "no date".
    const QDate day = date.toUTC().date();
    return day == QDate(1970, 1, 1) || day == QDate(1904, 1, 1);
}

// A date tag as every other date is shown when it is a complete date
// ("2010-01-26", "2010-01-26T10:00:00.000000Z"), as given when it is not
// ("2008"), and nothing for a container's zero date.
QString shownTagDate(const QString &value)
{
    const QString trimmed = value.trimmed();
    static const QRegularExpression dayOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dayOnly.match(trimmed).hasMatch()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            return ZPFormat::formatDate(QDateTime(day, QTime(0, 0)));
    }
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (moment.isValid())
        return isZeroDate(moment) ? QString() : ZPFormat::formatDate(moment.toLocalTime());
    return trimmed;
}

} // namespace

void ZPMediaMetadata::addAVAssetForURL(const QUrl &url, Map &map)
{
    if (!ZPFfmpegLibrary::loaded())
        return;
    quietenFFmpegOnce();
    Deadline deadline{std::chrono::steady_clock::now() + kReadDeadline};
    const FormatContext context = openBounded(url.toLocalFile(), deadline);
    if (!context)
        return;
    if (needsStreamSearch(*context))
        ffmpeg().avformat_find_stream_info(context.get(), nullptr);
    if (const std::optional<double> seconds = durationSeconds(*context))
        set(map, QStringLiteral("Duration"), formatDuration(*seconds));
    if (const AVStream *video = firstStream(*context, AVMEDIA_TYPE_VIDEO))
        addVideoStream(*video, map);
    if (const AVStream *audio = firstStream(*context, AVMEDIA_TYPE_AUDIO))
        addAudioStream(*audio, map);
    addMetadataItems(itemsOf(context->metadata), map);
    for (const AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
        if (const AVStream *stream = firstStream(*context, type))
            addMetadataItems(itemsOf(stream->metadata), map);
    }
}

void ZPMediaMetadata::addMetadataItems(const QList<MetadataItem> &items, Map &map)
{
    for (const MetadataItem &item : items) {
        const QString label = labelsOfTags().value(item.first.toLower());
        if (label == QLatin1String("Content created"))
            set(map, label, shownTagDate(item.second));
        else if (!label.isEmpty())
            set(map, label, item.second);
    }
}
