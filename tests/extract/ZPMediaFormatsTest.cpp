/*
 * Checks how ZPMediaMetadata turns raw values into display text, or into no value at all, by
 * passing numbers, codes, dates and coordinates straight to it instead of going through media
 * files. One table pairs a callable with its expected result; GoogleTest makes a separate test of
 * each row, and the shared test body runs the callable and compares. A smaller table decides which
 * coordinates count as a real position. Two plain tests cover position texts and the rules for
 * filling the label map. The tests share only constants and helper functions, so they can run in
 * any order.
 */
#include "extract/ZPMediaMetadata.h"
#include "support/ZPPrinters.h"
#include "core/ZPFormat.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>

namespace {

using Formatted = std::optional<QString>;

// One row of the format table. The call under test is stored as a function and not as its result,
// so it runs inside the test body and a failure is reported under that row's name, not while the
// table is being built.
struct FormatCase {
    // Becomes the last part of the test name, so it must be unique in the table and use only
    // letters, digits and underscores; GoogleTest refuses other names when it registers the tests.
    const char *name;
    std::function<Formatted()> format;
    // std::nullopt means that no text may be produced, which is not the same as an optional
    // holding an empty string.
    Formatted expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as FormatCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const FormatCase &formatCase, std::ostream *out)
{
    *out << formatCase.name;
}

// Replaces the default numeric suffixes with the row's own name, so inserting a row does not
// rename the tests after it and a single case can be picked with a filter.
std::string caseName(const ::testing::TestParamInfo<FormatCase> &info)
{
    return info.param.name;
}

// Gives expected texts the optional type that the formatters return, so they can share a column
// with std::nullopt. Decoding as UTF-8 matters for the degree, florin and multiplication signs,
// which take more than one byte.
Formatted text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Ordered comparisons with NaN are false, so a guard such as "value <= 0" does not catch it; the
// cases using it check that it is refused all the same.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity passes a plain "greater than zero" guard, so these cases check that it is refused
// separately.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Packs four characters into one number with the first in the highest byte, so 'a', 'v', 'c', '1'
// gives 0x61766331. Each character goes through quint8 before it is widened; a negative char would
// otherwise spread its sign bits over the bytes to its left.
constexpr quint32 code(char a, char b, char c, char d)
{
    return quint32(quint8(a)) << 24 | quint32(quint8(b)) << 16 | quint32(quint8(c)) << 8 | quint32(quint8(d));
}

// Builds the dictionary that gpsFrom reads. Latitude and longitude are QVariants so that a case
// can also pass text where a number belongs, and they are stored whatever they hold.
QVariantMap gps(QVariant latitude, QVariant longitude, QVariant altitude = {}, const char *latitudeRef = nullptr,
                const char *longitudeRef = nullptr)
{
    QVariantMap values;
    values.insert(ZPImageProperty::latitude, latitude);
    values.insert(ZPImageProperty::longitude, longitude);
    // An invalid QVariant stands for "not given". An altitude of 0 is valid and does get stored;
    // the southern_western case uses this to show that a zero altitude adds nothing to the text.
    if (altitude.isValid())
        values.insert(ZPImageProperty::altitude, altitude);
    // A reference that is not given leaves its key out altogether, which is what makes the
    // fallback to north and east testable.
    if (latitudeRef)
        values.insert(ZPImageProperty::latitudeRef, QString::fromLatin1(latitudeRef));
    if (longitudeRef)
        values.insert(ZPImageProperty::longitudeRef, QString::fromLatin1(longitudeRef));
    return values;
}

using M = ZPMediaMetadata;

const FormatCase kFormatCases[] = {
    {"exposure_below_a_second_as_a_fraction", [] { return M::formatExposure(0.004); }, text("1/250 s")},
    {"exposure_fraction_rounds_half_away", [] { return M::formatExposure(1 / 2.5); }, text("1/3 s")},
    {"exposure_seconds_with_one_decimal", [] { return M::formatExposure(2.5); }, text("2.5 s")},
    {"exposure_from_ten_whole_seconds", [] { return M::formatExposure(30); }, text("30 s")},
    {"exposure_zero_is_none", [] { return M::formatExposure(0); }, std::nullopt},
    {"exposure_not_a_number_is_none", [] { return M::formatExposure(kNaN); }, std::nullopt},
    {"exposure_infinite_is_none", [] { return M::formatExposure(kInfinity); }, std::nullopt},
    {"focal_with_a_decimal", [] { return M::formatFocal(4.2); }, text("4.2 mm")},
    {"focal_near_whole_without_decimal", [] { return M::formatFocal(50.02); }, text("50 mm")},
    {"focal_negative_is_none", [] { return M::formatFocal(-35); }, std::nullopt},
    {"aperture_with_florin", [] { return M::formatAperture(2.8); }, text("\u0192/2.8")},
    {"aperture_zero_is_none", [] { return M::formatAperture(0); }, std::nullopt},
    {"iso_list_uses_first", [] { return M::formatISO(QVariantList{200, 400}); }, text("ISO 200")},
    {"iso_integer_part", [] { return M::formatISO(99.7); }, text("ISO 99")},
    {"iso_zero_is_none", [] { return M::formatISO(0); }, std::nullopt},
    {"iso_empty_list_is_none", [] { return M::formatISO(QVariantList{}); }, std::nullopt},
    {"iso_text_is_none", [] { return M::formatISO(QStringLiteral("200")); }, std::nullopt},
    {"dpi_equal_axes", [] { return M::formatDPI(72, 72); }, text("72 DPI")},
    {"dpi_close_axes_as_one", [] { return M::formatDPI(72, 72.4); }, text("72 DPI")},
    {"dpi_distinct_axes", [] { return M::formatDPI(300, 150); }, text("300 \u00d7 150 DPI")},
    {"dpi_only_vertical", [] { return M::formatDPI(0, 96); }, text("96 DPI")},
    {"dpi_none_above_zero", [] { return M::formatDPI(0, -1); }, std::nullopt},
    {"dpi_infinite_is_ignored", [] { return M::formatDPI(kInfinity, 96); }, text("96 DPI")},
    {"duration_minutes_and_seconds", [] { return M::formatDuration(65.4); }, text("1:05")},
    {"duration_with_hours", [] { return M::formatDuration(3725); }, text("1:02:05")},
    {"duration_zero", [] { return M::formatDuration(0); }, text("0:00")},
    {"duration_rounds_half_away", [] { return M::formatDuration(59.5); }, text("1:00")},
    {"duration_negative_is_none", [] { return M::formatDuration(-1); }, std::nullopt},
    {"duration_not_a_number_is_none", [] { return M::formatDuration(kNaN); }, std::nullopt},
    {"duration_absurd_is_none", [] { return M::formatDuration(1e300); }, std::nullopt},
    {"bit_rate_kilobits", [] { return M::formatBitRate(256000); }, text("256 kbps")},
    {"bit_rate_megabits", [] { return M::formatBitRate(2500000); }, text("2.5 Mbps")},
    {"bit_rate_zero_is_none", [] { return M::formatBitRate(0); }, std::nullopt},
    {"sample_rate_compact_disc", [] { return M::formatSampleRate(44100); }, text("44.1 kHz")},
    {"sample_rate_near_compact_disc", [] { return M::formatSampleRate(44100.9); }, text("44.1 kHz")},
    {"sample_rate_48k", [] { return M::formatSampleRate(48000); }, text("48.0 kHz")},
    {"sample_rate_8k", [] { return M::formatSampleRate(8000); }, text("8.0 kHz")},
    {"sample_rate_below_a_kilohertz", [] { return M::formatSampleRate(800); }, text("800 Hz")},
    {"sample_rate_zero_is_none", [] { return M::formatSampleRate(0); }, std::nullopt},
    {"channels_mono", [] { return M::formatChannels(1); }, text("Mono")},
    {"channels_stereo", [] { return M::formatChannels(2); }, text("Stereo")},
    {"channels_five_one", [] { return M::formatChannels(6); }, text("5.1")},
    {"channels_seven_one", [] { return M::formatChannels(8); }, text("7.1")},
    {"channels_other_count", [] { return M::formatChannels(3); }, text("3 channels")},
    {"channels_zero_is_none", [] { return M::formatChannels(0); }, std::nullopt},
    {"four_cc_h264", [] { return M::fourCC(code('a', 'v', 'c', '1')); }, text("H.264")},
    {"four_cc_with_space", [] { return M::fourCC(code('a', 'a', 'c', ' ')); }, text("AAC")},
    {"four_cc_looked_up_lowercased", [] { return M::fourCC(code('F', 'L', 'A', 'C')); }, text("FLAC")},
    {"four_cc_with_dot", [] { return M::fourCC(code('.', 'm', 'p', '3')); }, text("MP3")},
    {"four_cc_unknown_upper_case", [] { return M::fourCC(code('x', 'y', 'z', '1')); }, text("XYZ1")},
    {"four_cc_unprintable_bytes", [] { return M::fourCC(0x01ff7a20); }, text("??Z ")},
    {"four_cc_zero_is_none", [] { return M::fourCC(0); }, std::nullopt},
    {"color_gray", [] { return M::colorName(QStringLiteral("Gray")); }, text("Grayscale")},
    {"color_display_p3", [] { return M::colorName(QStringLiteral("smpte432")); }, text("Display P3")},
    {"color_rec_709", [] { return M::colorName(QStringLiteral("ITU_R_709_2")); }, text("Rec. 709")},
    {"color_unknown_unchanged", [] { return M::colorName(QStringLiteral("bt470bg")); }, text("bt470bg")},
    {"color_looked_up_exactly", [] { return M::colorName(QStringLiteral("gray")); }, text("gray")},
    {"color_empty_is_none", [] { return M::colorName(QString()); }, std::nullopt},
    {"orientation_normal", [] { return M::orientationName(1); }, text("Horizontal (normal)")},
    {"orientation_clockwise", [] { return M::orientationName(6); }, text("Rotate 90° CW")},
    {"orientation_counter_clockwise", [] { return M::orientationName(8); }, text("Rotate 90° CCW")},
    {"orientation_other_positive", [] { return M::orientationName(99); }, text("99")},
    {"orientation_zero_is_none", [] { return M::orientationName(0); }, std::nullopt},
    {"flash_auto_fired", [] { return M::flashName(0x19); }, text("Auto, fired")},
    {"flash_off_not_fired", [] { return M::flashName(0x10); }, text("Off, did not fire")},
    {"flash_on_fired", [] { return M::flashName(0x09); }, text("On, fired")},
    {"flash_without_mode_fired", [] { return M::flashName(0x01); }, text("Fired")},
    {"flash_without_mode_not_fired", [] { return M::flashName(0x00); }, text("Did not fire")},
    {"flash_negative_value", [] { return M::flashName(-1); }, text("Auto, fired")},
    {"program_normal", [] { return M::exposureProgramName(2); }, text("Normal")},
    {"program_landscape", [] { return M::exposureProgramName(8); }, text("Landscape")},
    {"program_out_of_table_is_none", [] { return M::exposureProgramName(9); }, std::nullopt},
    {"metering_multi_segment", [] { return M::meteringName(5); }, text("Multi-segment")},
    {"metering_other_is_none", [] { return M::meteringName(255); }, std::nullopt},
    {"exif_date_as_a_date",
     [] { return M::parseEXIFDate(QStringLiteral("2021:06:15 14:30:00+02:00")); },
     ZPFormat::formatDate(QDateTime(QDate(2021, 6, 15), QTime(14, 30)))},
    {"exif_date_too_short_unchanged", [] { return M::parseEXIFDate(QStringLiteral("2021:06:15")); }, text("2021:06:15")},
    {"exif_date_impossible_unchanged",
     [] { return M::parseEXIFDate(QStringLiteral("9999:99:99 99:99:99")); }, text("9999:99:99 99:99:99")},
    {"exif_date_empty_is_none", [] { return M::parseEXIFDate(QString()); }, std::nullopt},
    {"gps_with_altitude", [] { return M::gpsFrom(gps(48.8584, 2.2945, 35, "N", "E")); },
     text("48.85840° N, 2.29450° E  ·  35 m")},
    {"gps_references_default_to_north_east", [] { return M::gpsFrom(gps(33.8688, 151.2093)); },
     text("33.86880° N, 151.20930° E")},
    {"gps_southern_western", [] { return M::gpsFrom(gps(-33.8688, 70.5, 0, "S", "W")); },
     text("33.86880° S, 70.50000° W")},
    {"gps_below_sea_level", [] { return M::gpsFrom(gps(31.5, 35.5, -430.4)); },
     text("31.50000° N, 35.50000° E  ·  -430 m")},
    {"gps_zero_position_is_none", [] { return M::gpsFrom(gps(0, 0, 35)); }, std::nullopt},
    {"gps_out_of_range_is_none", [] { return M::gpsFrom(gps(95, 200)); }, std::nullopt},
    {"gps_text_coordinates_are_none", [] { return M::gpsFrom(gps(QStringLiteral("48"), QStringLiteral("2"))); },
     std::nullopt},
    {"gps_not_a_dictionary_is_none", [] { return M::gpsFrom(QStringLiteral("48, 2")); }, std::nullopt},
    {"string_from_list_drops_empty", [] { return M::stringFrom(QVariantList{QStringLiteral("a"), QString(), 3}); },
     text("a, 3")},
    {"string_from_empty_list_is_none", [] { return M::stringFrom(QVariantList{}); }, std::nullopt},
    {"string_from_decimal", [] { return M::stringFrom(2.5); }, text("2.5")},
    {"string_from_integer", [] { return M::stringFrom(qint64(1024)); }, text("1024")},
    {"string_from_date", [] { return M::stringFrom(QDateTime(QDate(2020, 2, 3), QTime(4, 5))); },
     ZPFormat::formatDate(QDateTime(QDate(2020, 2, 3), QTime(4, 5)))},
    {"string_from_nothing_is_none", [] { return M::stringFrom(QVariant()); }, std::nullopt},
};

class MediaFormats : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(MediaFormats, formats_raw_values_by_fixed_rules)
{
    // Both sides are optionals, so a row also fails when a text appears where none is expected, or
    // the other way round.
    EXPECT_EQ(GetParam().format(), GetParam().expected);
}

// ValuesIn copies the rows out of the array, so adding a case takes only a new row in the table.
INSTANTIATE_TEST_SUITE_P(Values, MediaFormats, ::testing::ValuesIn(kFormatCases), caseName);

struct GPSCase {
    const char *name;
    double latitude;
    double longitude;
    // True when the pair is to be treated as a place, false when it is to count as no position.
    bool isReal;
};

void PrintTo(const GPSCase &gpsCase, std::ostream *out)
{
    *out << gpsCase.name;
}

class RealGPSPositions : public ::testing::TestWithParam<GPSCase> {};

// The method takes both coordinates, because neither can be judged alone: latitude 0 is valid on
// the equator and longitude 0 is valid at the pole.
TEST_P(RealGPSPositions, zero_and_out_of_range_positions_count_as_none)
{
    EXPECT_EQ(ZPMediaMetadata::hasRealGPSLatitude(GetParam().latitude, GetParam().longitude), GetParam().isReal);
}

// The pairs sit on both sides of small tolerances. 0.000009 and -0.000009 together still count as
// zero, while 0 with 12.5 is a real place. A latitude of 90.00005 passes as rounding noise but
// 90.01 does not; likewise -180.00005 passes and 180.5 does not. NaN and infinity are refused in
// either coordinate.
INSTANTIATE_TEST_SUITE_P(Positions, RealGPSPositions,
                         ::testing::Values(GPSCase{"paris", 48.8584, 2.2945, true},
                                           GPSCase{"zero", 0, 0, false},
                                           GPSCase{"almost_zero", 0.000009, -0.000009, false},
                                           GPSCase{"on_the_equator", 0, 12.5, true},
                                           GPSCase{"north_pole_with_rounding", 90.00005, 0, true},
                                           GPSCase{"beyond_the_pole", 90.01, 0, false},
                                           GPSCase{"date_line_with_rounding", 10, -180.00005, true},
                                           GPSCase{"beyond_the_date_line", 10, 180.5, false},
                                           GPSCase{"not_a_number", kNaN, 1, false},
                                           GPSCase{"infinite", 1, kInfinity, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Works on finished display text, not on numbers, so it has to recognise both placeholders and
// coordinates that were written out earlier.
TEST(UsableGPSValues, dashes_empty_text_and_zero_positions_are_not_usable)
{
    EXPECT_FALSE(ZPMediaMetadata::isUsableGPSValue(QString()));
    // The spaces around the em dash show that the text is trimmed before it is compared with the
    // placeholders.
    EXPECT_FALSE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("  \u2014 ")));
    EXPECT_FALSE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("-")));
    // A text holding two numbers is judged by the same limits as a numeric position: this pair is
    // zero, and the next one has a latitude above 90.
    EXPECT_FALSE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("0.00000, 0.00000")));
    EXPECT_FALSE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("95.0, 10.0")));
    // Degree signs, direction letters and a trailing altitude must not keep the coordinates from
    // being accepted.
    EXPECT_TRUE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("48.85840° N, 2.29450° E  ·  35 m")));
    EXPECT_TRUE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("-33.86880, 151.20930")));
    // With fewer than two numbers there is no pair to check against the limits, so free text is
    // kept as it is.
    EXPECT_TRUE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("near 48 north")));
    EXPECT_TRUE(ZPMediaMetadata::isUsableGPSValue(QStringLiteral("somewhere")));
}

// These are the rules that let several sources write to one map in order of preference: the
// earliest source with something to say keeps the label.
TEST(MediaMetadataMap, first_non_empty_value_wins_and_values_are_trimmed)
{
    ZPMediaMetadata::Map map = ZPMediaMetadata::emptyMap();
    // The value is blank after trimming, so it must not claim the label; otherwise "First" on the
    // next line would be lost.
    ZPMediaMetadata::set(map, QStringLiteral("Title"), QStringLiteral(" \n "));
    ZPMediaMetadata::set(map, QStringLiteral("Title"), QStringLiteral("  First\n"));
    ZPMediaMetadata::set(map, QStringLiteral("Title"), QStringLiteral("Second"));
    // Neither an empty label nor an absent value may create an entry, which is why the size below
    // is 1 after five calls.
    ZPMediaMetadata::set(map, QString(), QStringLiteral("No label"));
    ZPMediaMetadata::set(map, QStringLiteral("Album"), std::optional<QString>());
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.value(QStringLiteral("Title")), QStringLiteral("First"));
}
