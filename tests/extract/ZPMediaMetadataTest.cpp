/*
 * Checks the finished attribute rows that ZPMediaMetadata builds for a URL, mainly by reading
 * small media files from the test data directory. The helpers turn a fixture name into a path or
 * URL and reduce the returned rows to lines, labels or a single value, which the tests compare
 * with expected text. Other tests skip the files and fill a map by hand, to pin down which source
 * wins, how rows are ordered and what is ignored. Damaged, missing and special files are covered
 * too. Expected sizes and dates often come from the same ZPFormat functions as the rows, so these
 * tests check the choice of value and leave its formatting to others.
 */
#include "extract/ZPMediaMetadata.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"
#include "extract/ZPFileMeta.h"
#include "core/ZPFormat.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

namespace {

// ZP_TEST_DATA_DIR has to be a string literal supplied by the build, since it is joined to
// "/media/" at compile time. The result is a plain path, for QFileInfo; rowsForURL needs the URL
// form below.
QString fixture(const char *name)
{
    return QStringLiteral(ZP_TEST_DATA_DIR "/media/") + QString::fromUtf8(name);
}

QUrl fixtureURL(const char *name)
{
    return QUrl::fromLocalFile(fixture(name));
}

// Rows as "Label = value" lines, so that a failure prints the whole table.
QStringList linesOf(const QList<ZPFileAttributeRow> &rows)
{
    QStringList lines;
    for (const ZPFileAttributeRow &row : rows)
        lines.append(row.label + QStringLiteral(" = ") + row.value);
    return lines;
}

// Keeps the order of the rows, so tests can compare positions as well as presence.
QStringList labelsOf(const QList<ZPFileAttributeRow> &rows)
{
    QStringList labels;
    for (const ZPFileAttributeRow &row : rows)
        labels.append(row.label);
    return labels;
}

// Returns the value of the first row with this label.
QString valueOf(const QList<ZPFileAttributeRow> &rows, const QString &label)
{
    for (const ZPFileAttributeRow &row : rows) {
        if (row.label == label)
            return row.value;
    }
    // A missing row gives a null QString, which compares equal to an empty one. Tests that need to
    // prove a row is absent therefore look at labelsOf instead.
    return {};
}

// Passes no ZPFileMeta, so what the lines show can come only from the URL and the file behind it.
QStringList mediaLinesOf(const char *name)
{
    return linesOf(ZPMediaMetadata::rowsForURL(fixtureURL(name), nullptr));
}

// Takes the size from the fixture on disk, so replacing a fixture does not mean editing the
// expected text.
QString sizeOf(const char *name)
{
    return ZPFormat::formatBytes(quint64(QFileInfo(fixture(name)).size()));
}

// Builds the time in the local zone with zero seconds, because the EXIF dates checked with it are
// shown as written, without a zone shift.
QString exifDate(int year, int month, int day, int hour, int minute)
{
    return ZPFormat::formatDate(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

} // namespace

// Compares the complete table, so a missing, additional, renamed or moved row fails the test.
TEST(MediaRows, photo_shows_every_camera_value_in_the_fixed_order)
{
    ZPFileMeta meta;
    meta.fileSize = quint64(QFileInfo(fixture("photo.jpg")).size());
    meta.modifiedDate = QDateTime(QDate(2024, 5, 6), QTime(7, 8));
    // Deliberately different from the capture date in the photo: if the file's date were
    // preferred, the row would show 2023 instead of 2021.
    meta.createdDate = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
    // A full digest of 64 hex digits. The row is expected to show its first eight and last six
    // with an ellipsis between them, 01234567…abcdef.
    meta.sha256 = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

    const QStringList expected = {
        QStringLiteral("Kind = JPG"),
        QStringLiteral("Size = ") + sizeOf("photo.jpg"),
        // The capture date wins over the TIFF date and the file's creation date.
        QStringLiteral("Content created = ") + exifDate(2021, 6, 15, 14, 30),
        QStringLiteral("Modified = ") + ZPFormat::formatDate(*meta.modifiedDate),
        QStringLiteral("Dimensions = 64 × 48"),
        QStringLiteral("Resolution = 300 DPI"),
        QStringLiteral("Color space = RGB"),
        QStringLiteral("Bit depth = 8-bit"),
        QStringLiteral("Orientation = Rotate 90° CW"),
        QStringLiteral("Device make = Zephyne Optics"),
        QStringLiteral("Device model = ZX-100"),
        QStringLiteral("Lens make = Zephyne"),
        QStringLiteral("Lens = Zephyne 4.2mm f/2.8"),
        QStringLiteral("Exposure time = 1/250 s"),
        QStringLiteral("Aperture = ƒ/2.8"),
        QStringLiteral("ISO Speed = ISO 200"),
        QStringLiteral("Focal length = 4.2 mm"),
        QStringLiteral("35mm equivalent = 26 mm"),
        QStringLiteral("Exposure program = Normal"),
        QStringLiteral("Exposure bias = +0.7 EV"),
        QStringLiteral("Metering mode = Multi-segment"),
        QStringLiteral("White balance = Auto"),
        QStringLiteral("Flash = Auto, fired"),
        QStringLiteral("Digital zoom = 1.5×"),
        QStringLiteral("Artist = Test Person"),
        QStringLiteral("Software = Fixture Maker 1.0"),
        QStringLiteral("Format = image/jpeg"),
        QStringLiteral("Date digitized = ") + exifDate(2021, 6, 15, 14, 31),
        QStringLiteral("GPS = 48.85840° N, 2.29450° E  ·  35 m"),
        QStringLiteral("SHA-256 = 01234567…abcdef"),
    };
    EXPECT_EQ(linesOf(ZPMediaMetadata::rowsForURL(fixtureURL("photo.jpg"), &meta)), expected);
}

// For pictures the GPS row is present even when there is nothing to show, with an em dash as its
// value.
TEST(MediaRows, photo_without_a_position_shows_a_dash_for_gps)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL("zero-gps.jpg"), nullptr);
    // Comparing with the dash also proves that the row exists, because valueOf would return an
    // empty string for a missing one.
    EXPECT_EQ(valueOf(rows, QStringLiteral("GPS")), QStringLiteral("\u2014"));
    // Rejecting the position must not discard the other camera facts of the same photo.
    EXPECT_EQ(valueOf(rows, QStringLiteral("Device make")), QStringLiteral("Zephyne Optics"));
}

// The depth is expected per channel: 16-bit, not the sum over the channels of a pixel.
TEST(MediaRows, embedded_colour_profile_and_sixteen_bit_depth)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL("profile.png"), nullptr);
    EXPECT_EQ(valueOf(rows, QStringLiteral("Color profile")), QStringLiteral("sRGB"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Bit depth")), QStringLiteral("16-bit"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Dimensions")), QStringLiteral("32 × 32"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Format")), QStringLiteral("image/png"));
}

// The same labels as for a photo must be filled here, with CMYK kept as the colour model and not
// reported as RGB.
TEST(MediaRows, tiff_colour_model_and_resolution_come_from_its_tags)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL("cmyk.tif"), nullptr);
    EXPECT_EQ(valueOf(rows, QStringLiteral("Color space")), QStringLiteral("CMYK"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Resolution")), QStringLiteral("150 DPI"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Bit depth")), QStringLiteral("8-bit"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Format")), QStringLiteral("image/tiff"));
}

TEST(MediaRows, grey_picture_shows_grayscale)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL("gray.png"), nullptr);
    EXPECT_EQ(valueOf(rows, QStringLiteral("Color space")), QStringLiteral("Grayscale"));
}

TEST(MediaRows, audio_file_shows_its_stream_and_tags_without_picture_rows)
{
    // Without a ZPFileMeta there are no date rows here, and an audio file gets no GPS row, not
    // even one with a dash. The Software value is the name libavformat wrote into the file, so
    // creating the fixture again with another build of that library can change this line.
    const QStringList expected = {
        QStringLiteral("Kind = Audio"),
        QStringLiteral("Size = ") + sizeOf("tone.m4a"),
        QStringLiteral("Duration = 1:05"),
        QStringLiteral("Audio codec = AAC"),
        QStringLiteral("Sample rate = 44.1 kHz"),
        QStringLiteral("Channels = Stereo"),
        QStringLiteral("Audio bit rate = 2 kbps"),
        QStringLiteral("Title = Quiet Tone"),
        QStringLiteral("Artist = Test Person"),
        QStringLiteral("Album = Fixtures"),
        QStringLiteral("Genre = Ambient"),
        QStringLiteral("Software = Lavf59.27.100"),
    };
    EXPECT_EQ(mediaLinesOf("tone.m4a"), expected);
}

// Looks up single rows instead of the whole table, then checks the relative order of a few labels.
TEST(MediaRows, video_shows_its_streams_colour_and_tags)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL("clip.mp4"), nullptr);
    const QStringList labels = labelsOf(rows);
    EXPECT_EQ(valueOf(rows, QStringLiteral("Kind")), QStringLiteral("Video"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Duration")), QStringLiteral("0:01"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Dimensions")), QStringLiteral("64 × 36"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Frame rate")), QStringLiteral("25.00 fps"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Video codec")), QStringLiteral("H.264"));
    // Only the colour space gets a friendly name. The transfer function and the matrix below keep
    // the raw identifier ITU_R_709_2, although it is the same text that colorName turns into "Rec.
    // 709".
    EXPECT_EQ(valueOf(rows, QStringLiteral("Color space")), QStringLiteral("Rec. 709"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Transfer function")), QStringLiteral("ITU_R_709_2"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("YCbCr matrix")), QStringLiteral("ITU_R_709_2"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Audio codec")), QStringLiteral("AAC"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Sample rate")), QStringLiteral("48.0 kHz"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Channels")), QStringLiteral("Mono"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Title")), QStringLiteral("Blue Clip"));
    // The container's creation time is in UTC and has to be converted to local time before it is
    // formatted, unlike the EXIF dates of photos.
    EXPECT_EQ(valueOf(rows, QStringLiteral("Content created")),
              ZPFormat::formatDate(QDateTime(QDate(2022, 3, 4), QTime(5, 6, 7), Qt::UTC).toLocalTime()));
    // Videos follow the picture rule: no position still gives a row with a dash.
    EXPECT_EQ(valueOf(rows, QStringLiteral("GPS")), QStringLiteral("\u2014"));
    // The values above already show that both labels exist, so this compares two real positions
    // and not the -1 that indexOf returns for a missing label.
    EXPECT_LT(labels.indexOf(QStringLiteral("Dimensions")), labels.indexOf(QStringLiteral("Frame rate")));
    EXPECT_LT(labels.indexOf(QStringLiteral("Video bit rate")), labels.indexOf(QStringLiteral("Audio codec")));
}

// The expected size is the one a viewer sees, width first. For a recording stored sideways with a
// rotation mark, the stored size would read 1920 × 1080 instead.
TEST(MediaRows, portrait_recording_shows_its_displayed_size)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL("portrait.mp4"), nullptr);
    EXPECT_EQ(valueOf(rows, QStringLiteral("Dimensions")), QStringLiteral("1080 × 1920"));
}

// One expected row of one file. Several cases may name the same file, so a failure points at a
// single fact and not at the whole container.
struct CodecCase {
    const char *name;
    const char *fileName;
    const char *label;
    // Decoded as UTF-8 in the test, because values such as "64 × 36" are not plain ASCII.
    const char *value;
};

void PrintTo(const CodecCase &codecCase, std::ostream *out)
{
    *out << codecCase.name;
}

class MediaStreamValues : public ::testing::TestWithParam<CodecCase> {};

// The file is read again for each case, so the cases do not depend on one another. On failure all
// rows of the file are printed, which shows whether the row was missing or merely different.
TEST_P(MediaStreamValues, streams_without_codes_of_their_own_are_named)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL(GetParam().fileName), nullptr);
    EXPECT_EQ(valueOf(rows, QString::fromUtf8(GetParam().label)), QString::fromUtf8(GetParam().value))
        << linesOf(rows).join(u'\n').toStdString();
}

// The containers name their codecs in different ways, yet the expected result is always a readable
// name. Texts such as "Windows Media Audio 2" and "ADPCM Shockwave Flash" are FFmpeg's own
// descriptions of those codecs, so they depend on that library's wording. The mp3_year case shows
// that a bare year stays 2019 and is not padded out to a full date.
INSTANTIATE_TEST_SUITE_P(
    Containers, MediaStreamValues,
    ::testing::Values(CodecCase{"flac_codec", "tone.flac", "Audio codec", "FLAC"},
                      CodecCase{"flac_depth", "tone.flac", "Bit depth", "16-bit"},
                      CodecCase{"flac_rate", "tone.flac", "Sample rate", "8.0 kHz"},
                      CodecCase{"flac_title", "tone.flac", "Title", "Sine"},
                      CodecCase{"flac_duration", "tone.flac", "Duration", "0:02"},
                      CodecCase{"wave_duration", "tone.wav", "Duration", "0:01"},
                      CodecCase{"webm_duration", "clip.webm", "Duration", "0:01"},
                      CodecCase{"webm_dimensions", "clip.webm", "Dimensions", "64 × 36"},
                      CodecCase{"mp3_duration", "song.mp3", "Duration", "0:03"},
                      CodecCase{"mp3_bit_rate", "song.mp3", "Audio bit rate", "16 kbps"},
                      CodecCase{"wave_codec", "tone.wav", "Audio codec", "PCM"},
                      CodecCase{"wave_depth", "tone.wav", "Bit depth", "16-bit"},
                      CodecCase{"wave_bit_rate", "tone.wav", "Audio bit rate", "128 kbps"},
                      CodecCase{"webm_video_codec", "clip.webm", "Video codec", "VP9"},
                      CodecCase{"webm_audio_codec", "clip.webm", "Audio codec", "Opus"},
                      CodecCase{"mp3_codec", "song.mp3", "Audio codec", "MP3"},
                      CodecCase{"mp3_rate", "song.mp3", "Sample rate", "22.1 kHz"},
                      CodecCase{"mp3_album", "song.mp3", "Album", "Fixtures"},
                      CodecCase{"mp3_year", "song.mp3", "Content created", "2019"},
                      CodecCase{"wmv_video_codec", "clip.wmv", "Video codec", "WMV2"},
                      CodecCase{"wmv_audio_codec", "clip.wmv", "Audio codec", "Windows Media Audio 2"},
                      CodecCase{"wma_codec", "tone.wma", "Audio codec", "Windows Media Audio 2"},
                      CodecCase{"flv_video_codec", "clip.flv", "Video codec", "FLV / Sorenson Spark / Sorenson H.263 (Flash Video)"},
                      CodecCase{"flv_audio_codec", "clip.flv", "Audio codec", "ADPCM Shockwave Flash"}),
    [](const auto &info) { return std::string(info.param.name); });

// An MP3 carries its cover as an embedded picture, which demuxers may report as a video stream.
// Treating it as one would give a song dimensions and a video codec.
TEST(MediaRows, cover_picture_of_an_audio_file_is_not_a_video_stream)
{
    const QStringList labels = labelsOf(ZPMediaMetadata::rowsForURL(fixtureURL("song.mp3"), nullptr));
    EXPECT_FALSE(labels.contains(QStringLiteral("Dimensions")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Video codec")));
    EXPECT_FALSE(labels.contains(QStringLiteral("GPS")));
}

TEST(MediaRows, without_a_file_only_the_facts_of_the_meta)
{
    // With neither a file nor a meta there is nothing to describe, so the result is an empty list
    // and not a set of placeholder rows.
    EXPECT_TRUE(ZPMediaMetadata::rowsForURL(QUrl(), nullptr).isEmpty());
    ZPFileMeta meta;
    // Units step by 1024: 2048 / 1024 = 2, shown with two decimals as 2.00 KB.
    meta.fileSize = 2048;
    meta.modifiedDate = QDateTime(QDate(2024, 5, 6), QTime(7, 8));
    // There is no Kind row because there is no file name to derive it from. The creation date was
    // never set, and it shows as a dash instead of vanishing; the unset SHA-256 gives no row at
    // all.
    const QStringList expected = {
        QStringLiteral("Size = 2.00 KB"),
        QStringLiteral("Content created = \u2014"),
        QStringLiteral("Modified = ") + ZPFormat::formatDate(*meta.modifiedDate),
    };
    EXPECT_EQ(linesOf(ZPMediaMetadata::rowsForURL(QUrl(), &meta)), expected);
}

// The order is chosen from the URL alone, so the paths used here do not have to exist.
TEST(MediaRows, audio_only_order_leaves_out_picture_labels)
{
    const QStringList audio = ZPMediaMetadata::preferredOrderForURL(QUrl::fromLocalFile(QStringLiteral("/a/song.mp3")));
    const QStringList video = ZPMediaMetadata::preferredOrderForURL(QUrl::fromLocalFile(QStringLiteral("/a/clip.mp4")));
    // The two counts differ by five, matching the five labels in the loop below. A label added to
    // or removed from the order means updating these numbers.
    EXPECT_EQ(video.size(), 49);
    EXPECT_EQ(audio.size(), 44);
    for (const char *label : {"Dimensions", "Resolution", "Frame rate", "Video codec", "Video bit rate"}) {
        EXPECT_TRUE(video.contains(QString::fromUtf8(label)));
        EXPECT_FALSE(audio.contains(QString::fromUtf8(label)));
    }
}

TEST(MediaRows, labels_outside_the_order_follow_alphabetically)
{
    // An audio file's picture labels are not in its order, so they come after
    // the ordered rows, sorted without regard to case.
    ZPMediaMetadata::Map map = ZPMediaMetadata::emptyMap();
    // The entries are set in an order unlike the expected one, with Kind last, so a correct result
    // can only come from rowsForMap.
    ZPMediaMetadata::set(map, QStringLiteral("layers"), QStringLiteral("2"));
    ZPMediaMetadata::set(map, QStringLiteral("Frame rate"), QStringLiteral("25.00 fps"));
    ZPMediaMetadata::set(map, QStringLiteral("Dimensions"), QStringLiteral("10 × 10"));
    ZPMediaMetadata::set(map, QStringLiteral("Album"), QStringLiteral("Fixtures"));
    ZPMediaMetadata::set(map, QStringLiteral("Kind"), QStringLiteral("Audio"));
    const QStringList order = ZPMediaMetadata::preferredOrderForURL(QUrl::fromLocalFile(QStringLiteral("/a/b.mp3")));
    // Kind and Album are in the audio order and come first in that order. The remaining three are
    // not, so they follow by name: Dimensions, Frame rate, layers.
    EXPECT_EQ(labelsOf(ZPMediaMetadata::rowsForMap(map, order)),
              (QStringList{QStringLiteral("Kind"), QStringLiteral("Album"), QStringLiteral("Dimensions"),
                           QStringLiteral("Frame rate"), QStringLiteral("layers")}));
}

// Covers the one exception to the rule that the first value set for a label stays.
TEST(MediaRows, image_properties_first_source_wins_and_capture_date_replaces_tiff_date)
{
    // This date is older than the one in the EXIF dictionary and must not be the one that ends up
    // in the map.
    QVariantMap tiff{{ZPImageProperty::dateTime, QStringLiteral("2020:01:01 10:00:00")},
                     {ZPImageProperty::make, QStringLiteral("  Maker  ")}};
    // White balance 1 is expected as "Manual", and the bias -1.33 is rounded to one decimal and
    // keeps its sign: -1.3 EV.
    QVariantMap exif{{ZPImageProperty::dateTimeOriginal, QStringLiteral("2021:06:15 14:30:00")},
                     {ZPImageProperty::whiteBalance, 1},
                     {ZPImageProperty::exposureBiasValue, -1.33}};
    QVariantMap properties{{ZPImageProperty::pixelWidth, 4000},
                           {ZPImageProperty::pixelHeight, 3000},
                           {ZPImageProperty::tiffDictionary, tiff},
                           {ZPImageProperty::exifDictionary, exif}};
    ZPMediaMetadata::Map map = ZPMediaMetadata::emptyMap();
    // Both labels are taken before the image properties arrive. The 4000 by 3000 size must then be
    // ignored, while the capture date still replaces the text stored under "Content created".
    ZPMediaMetadata::set(map, QStringLiteral("Dimensions"), QStringLiteral("from an earlier source"));
    ZPMediaMetadata::set(map, QStringLiteral("Content created"), QStringLiteral("from an earlier source"));
    ZPMediaMetadata::addImageProperties(properties, map);
    EXPECT_EQ(map.value(QStringLiteral("Dimensions")), QStringLiteral("from an earlier source"));
    EXPECT_EQ(map.value(QStringLiteral("Content created")), exifDate(2021, 6, 15, 14, 30));
    EXPECT_EQ(map.value(QStringLiteral("Device make")), QStringLiteral("Maker"));
    EXPECT_EQ(map.value(QStringLiteral("White balance")), QStringLiteral("Manual"));
    EXPECT_EQ(map.value(QStringLiteral("Exposure bias")), QStringLiteral("-1.3 EV"));
}

TEST(MediaRows, image_properties_of_the_wrong_shape_add_nothing)
{
    ZPMediaMetadata::Map map = ZPMediaMetadata::emptyMap();
    // The argument is a QVariant that may hold anything, so a text where the dictionary belongs
    // has to be ignored without an error.
    ZPMediaMetadata::addImageProperties(QStringLiteral("not a dictionary"), map);
    // Each entry is wrong in its own way: text and a number in place of nested dictionaries, a
    // width given as text, a negative depth and an orientation of 0. The height is a proper
    // number, but one side alone must not produce a Dimensions row.
    ZPMediaMetadata::addImageProperties(QVariantMap{{ZPImageProperty::tiffDictionary, QStringLiteral("text")},
                                                    {ZPImageProperty::exifDictionary, 12},
                                                    {ZPImageProperty::pixelWidth, QStringLiteral("4000")},
                                                    {ZPImageProperty::pixelHeight, 3000},
                                                    {ZPImageProperty::depth, -8},
                                                    {ZPImageProperty::orientation, 0}},
                                        map);
    // Lists the labels that were added by mistake, because the failed check alone would not name
    // them.
    EXPECT_TRUE(map.isEmpty()) << QStringList(map.keys()).join(u',').toStdString();
}

TEST(MediaRows, metadata_items_map_known_keys_and_ignore_the_rest)
{
    ZPMediaMetadata::Map map = ZPMediaMetadata::emptyMap();
    // Keys are matched without regard to case, so "TITLE" and "title" compete for one label and
    // the earlier "Loud" stays. "handler_name" has no label of its own and is skipped, which
    // leaves three entries from five items.
    ZPMediaMetadata::addMetadataItems({{QStringLiteral("TITLE"), QStringLiteral("Loud")},
                                       {QStringLiteral("title"), QStringLiteral("Quiet")},
                                       {QStringLiteral("com.apple.quicktime.make"), QStringLiteral("Maker")},
                                       {QStringLiteral("handler_name"), QStringLiteral("VideoHandler")},
                                       {QStringLiteral("encoder"), QStringLiteral("Encoder 1")}},
                                      map);
    EXPECT_EQ(map.value(QStringLiteral("Title")), QStringLiteral("Loud"));
    EXPECT_EQ(map.value(QStringLiteral("Device make")), QStringLiteral("Maker"));
    EXPECT_EQ(map.value(QStringLiteral("Software")), QStringLiteral("Encoder 1"));
    EXPECT_EQ(map.size(), 3);
}

// Separates two kinds of odd input: values that make no sense as a quantity lose their row, while
// codes and texts that can still be shown keep theirs.
TEST(MediaRows, absurd_tag_values_give_no_rows_rather_than_nonsense)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL("absurd.jpg"), nullptr);
    const QStringList labels = labelsOf(rows);
    for (const char *label : {"Exposure time", "Aperture", "ISO Speed", "Focal length", "35mm equivalent",
                              "Exposure program", "Metering mode", "Exposure bias", "Digital zoom", "Resolution"})
        EXPECT_FALSE(labels.contains(QString::fromUtf8(label))) << label;
    // An orientation outside the known names is shown as its number, not dropped.
    EXPECT_EQ(valueOf(rows, QStringLiteral("Orientation")), QStringLiteral("99"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Flash")), QStringLiteral("Auto, fired"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("White balance")), QStringLiteral("Manual"));
    // The text has the length of an EXIF date but names no real day, so it is shown unchanged
    // instead of as a wrong date.
    EXPECT_EQ(valueOf(rows, QStringLiteral("Content created")), QStringLiteral("9999:99:99 99:99:99"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("GPS")), QStringLiteral("\u2014"));
    EXPECT_EQ(valueOf(rows, QStringLiteral("Dimensions")), QStringLiteral("20 × 20"));
}

struct DamagedCase {
    const char *name;
    const char *fileName;
    // States whether a GPS row is expected, which depends on the kind of file and not on how much
    // of it could be read; an empty .jpg still gets the row with its dash.
    bool showsGPS;
};

void PrintTo(const DamagedCase &damagedCase, std::ostream *out)
{
    *out << damagedCase.name;
}

class DamagedMedia : public ::testing::TestWithParam<DamagedCase> {};

// Fixes the least that any unreadable file must deliver: its kind and size first, and no row
// without a value.
TEST_P(DamagedMedia, damaged_files_give_rows_only_for_what_could_be_read)
{
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL(GetParam().fileName), nullptr);
    const QStringList labels = labelsOf(rows);
    // Has to be an ASSERT, because the two at() calls below require a list with at least two
    // entries.
    ASSERT_GE(labels.size(), 2);
    EXPECT_EQ(labels.at(0), QStringLiteral("Kind"));
    EXPECT_EQ(labels.at(1), QStringLiteral("Size"));
    EXPECT_EQ(labels.contains(QStringLiteral("GPS")), GetParam().showsGPS);
    // A dash is a legitimate placeholder and passes; what this catches is a label standing next to
    // nothing.
    for (const ZPFileAttributeRow &row : rows)
        EXPECT_FALSE(row.value.trimmed().isEmpty()) << row.label.toStdString();
}

// The files fail at different depths: cut off part way, cut inside the header, completely empty,
// filled with random data, or plain text under a video name. They all carry picture or video
// names, so each is expected to keep its GPS row.
INSTANTIATE_TEST_SUITE_P(Files, DamagedMedia,
                         ::testing::Values(DamagedCase{"truncated_jpeg", "truncated.jpg", true},
                                           DamagedCase{"empty_jpeg", "empty.jpg", true},
                                           DamagedCase{"random_png", "garbage.png", true},
                                           DamagedCase{"truncated_mp4", "truncated.mp4", true},
                                           DamagedCase{"truncated_mp4_header", "truncated-header.mp4", true},
                                           DamagedCase{"text_named_mp4", "notmedia.mp4", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The kind is derived from the .flac extension, and the size falls back to 0 B when there is
// nothing on disk. As with other audio files there is no GPS row.
TEST(MediaRows, missing_file_still_has_kind_and_size)
{
    const QStringList lines = linesOf(ZPMediaMetadata::rowsForURL(fixtureURL("missing.flac"), nullptr));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Kind = Audio"), QStringLiteral("Size = 0 B")}));
}

// Opening a FIFO for reading normally blocks until a writer appears, and this one has no writer.
// If the code opened the path, the test would hang instead of failing.
TEST(MediaRows, fifo_named_like_a_video_is_never_opened)
{
    ZPTempTree tree;
    const QString path = tree.path(QStringLiteral("stream.mp4"));
    // Must succeed before the check means anything, since without the FIFO the path would just be
    // a missing file. encodeName turns the path into the bytes the system call expects, and the
    // temporary array lives until the call has returned.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QStringList labels = labelsOf(ZPMediaMetadata::rowsForURL(QUrl::fromLocalFile(path), nullptr));
    // The complete list is compared, so a row drawn from stream contents would fail the test as
    // well.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Kind"), QStringLiteral("Size"), QStringLiteral("GPS")}));
}

struct CameraPictureCase {
    const char *name;
    const char *file;
    // Contains a multiplication sign and is therefore decoded as UTF-8, while the other texts of a
    // case are plain ASCII and are read as Latin-1.
    const char *dimensions;
    const char *format;
    const char *model;
    const char *exposure;
    // A QString and not a literal, because it is produced by the same date formatter that fills
    // the row.
    QString created;
};

void PrintTo(const CameraPictureCase &pictureCase, std::ostream *out)
{
    *out << pictureCase.name;
}

class CameraPictures : public ::testing::TestWithParam<CameraPictureCase> {};

// A HEIF photo has its size and format even where Qt has no plugin for the
// format, and its camera facts although Exiv2 alone does not find its EXIF
// block; a JPEG 2000 picture keeps its EXIF in a box of its own.
TEST_P(CameraPictures, show_size_format_and_camera)
{
    // A reference is enough, as GoogleTest keeps the parameter alive for the whole test.
    const CameraPictureCase &picture = GetParam();
    const QList<ZPFileAttributeRow> rows = ZPMediaMetadata::rowsForURL(fixtureURL(picture.file), nullptr);
    // Added to each check below, so any failure shows everything that was read from the picture.
    const std::string table = linesOf(rows).join(u'\n').toStdString();
    EXPECT_EQ(valueOf(rows, QStringLiteral("Dimensions")), QString::fromUtf8(picture.dimensions)) << table;
    EXPECT_EQ(valueOf(rows, QStringLiteral("Format")), QString::fromLatin1(picture.format)) << table;
    EXPECT_EQ(valueOf(rows, QStringLiteral("Device make")), QStringLiteral("Zephyne Optics")) << table;
    EXPECT_EQ(valueOf(rows, QStringLiteral("Device model")), QString::fromLatin1(picture.model)) << table;
    EXPECT_EQ(valueOf(rows, QStringLiteral("Exposure time")), QString::fromLatin1(picture.exposure)) << table;
    EXPECT_EQ(valueOf(rows, QStringLiteral("Content created")), picture.created) << table;
}

// The two pictures differ in model, exposure and date, so facts read from the wrong file or filled
// in from a default cannot pass.
INSTANTIATE_TEST_SUITE_P(
    Files, CameraPictures,
    ::testing::Values(CameraPictureCase{"heif", "photo.heic", "64 \u00d7 64", "image/heic", "ZX-200", "1/100 s",
                                        exifDate(2023, 4, 5, 6, 7)},
                      CameraPictureCase{"jpeg_2000", "photo.jp2", "48 \u00d7 32", "image/jp2", "ZX-300", "1/500 s",
                                        exifDate(2022, 2, 3, 4, 5)}),
    [](const auto &info) { return std::string(info.param.name); });

struct TagDateCase {
    const char *name;
    const char *key;
    const char *value;
    // A null string means that no "Content created" entry is expected, since looking up a missing
    // label in the map also gives an empty string.
    QString shown;
};

void PrintTo(const TagDateCase &dateCase, std::ostream *out)
{
    *out << dateCase.name;
}

class MediaTagDates : public ::testing::TestWithParam<TagDateCase> {};

TEST_P(MediaTagDates, complete_dates_are_shown_like_every_other_date)
{
    // A fresh map for each case is needed because the first value set for a label stays; a shared
    // map would keep showing the first date.
    ZPMediaMetadata::Map map = ZPMediaMetadata::emptyMap();
    ZPMediaMetadata::addMetadataItems({{QString::fromLatin1(GetParam().key), QString::fromLatin1(GetParam().value)}}, map);
    EXPECT_EQ(map.value(QStringLiteral("Content created")), GetParam().shown);
}

// Only complete dates are reformatted: a day without a time counts as midnight, and a moment
// marked Z is moved from UTC to local time. "2008" and "Spring 2011" are not complete and stay as
// given. The starts of 1970 and of 1904 are what a time field left at zero turns into, so they
// must not appear as dates.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaTagDates,
    ::testing::Values(
        TagDateCase{"a_year_as_given", "date", "2008", QStringLiteral("2008")},
        TagDateCase{"a_day", "date", "2010-01-26", ZPFormat::formatDate(QDateTime(QDate(2010, 1, 26), QTime(0, 0)))},
        TagDateCase{"a_moment_in_utc", "creation_time", "2010-01-26T10:20:30.000000Z",
                    ZPFormat::formatDate(QDateTime(QDate(2010, 1, 26), QTime(10, 20, 30), Qt::UTC).toLocalTime())},
        TagDateCase{"the_epoch_is_no_date", "creation_time", "1970-01-01T00:00:00.000000Z", QString()},
        TagDateCase{"the_quicktime_epoch_is_no_date", "creation_time", "1904-01-01T00:00:00.000000Z", QString()},
        TagDateCase{"free_text_as_given", "date", "Spring 2011", QStringLiteral("Spring 2011")}),
    [](const auto &info) { return std::string(info.param.name); });

// ASF and FLV streams state no frame rate in their headers; the container's
// time base of 1/1000 is not one.
TEST(MediaRows, a_time_base_is_not_a_frame_rate)
{
    // Both files are tried in one test, so the file name is added to the failure message to tell
    // them apart.
    for (const char *name : {"clip.wmv", "clip.flv"}) {
        const QString rate = valueOf(ZPMediaMetadata::rowsForURL(fixtureURL(name), nullptr), QStringLiteral("Frame rate"));
        // Either outcome is correct: no row when the rate is unknown, or the real 15 frames per
        // second when it can be worked out. A time base of 1/1000 taken as a rate would show up as
        // 1000.00 fps and fail.
        EXPECT_TRUE(rate.isEmpty() || rate == QStringLiteral("15.00 fps")) << name << ": " << rate.toStdString();
    }
}
