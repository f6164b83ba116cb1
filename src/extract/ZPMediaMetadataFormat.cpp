/*
 * Turns raw tag values and measurements into the short texts of a media details list, answering
 * std::nullopt where there is nothing worth showing. The number formatters first reject values
 * outside their range, then choose unit and decimals by size, while the name functions look codes
 * up in tables or positional lists. stringFrom and listString call each other, so lists of mixed
 * values come out as one line. gpsFrom builds a position from a map of tags and isUsableGPSValue
 * judges one already written as text; both rely on hasRealGPSLatitude for the verdict. Apart from
 * constant tables no state is kept, so the functions can be called in any order.
 */
#include "extract/ZPMediaMetadata.h"

#include "core/ZPFormat.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Durations past this many seconds (about 31,700 years) come only from
// broken or hostile tags; they are not shown rather than overflow the
// whole-second rounding.
constexpr double kLongestDurationSeconds = 1e12;
// Counts and codes past this size are shown as none rather than overflow a
// long when they are truncated.
constexpr double kLargestWholeNumber = 9e15;
// A sample rate this close to 44,100 Hz is shown as the familiar 44.1 kHz.
constexpr double kCompactDiscRateTolerance = 1.0;
// Two resolutions closer than this are shown as one value.
constexpr double kDistinctResolutionStep = 0.5;
// A focal length this close to a whole number is shown without a decimal.
constexpr double kWholeFocalTolerance = 0.05;
// Coordinates both below this are the (0, 0) a device writes without a fix.
constexpr double kZeroCoordinate = 0.00001;
// Latitude and longitude limits, with room for rounding in the tags.
constexpr double kLatitudeLimit = 90.0001;
constexpr double kLongitudeLimit = 180.0001;
// Altitudes below this are the zero of a device that wrote none.
constexpr double kSmallestAltitude = 0.001;

// "yyyy:MM:dd HH:mm:ss": the part of an EXIF date that is read.
constexpr qsizetype kExifDateLength = 19;

// The em dash that stands for a missing value; isUsableGPSValue counts a text made of it alone as
// no position.
const QString kNoValue = QStringLiteral("\u2014");

// Zero, negative numbers, NaN and infinities all fail, so one test guards the formatters whose
// quantity has to be above zero.
bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0;
}

std::optional<double> numberFrom(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// The 'f' format never switches to an exponent, and QString::number writes a point as the decimal
// separator whatever the user's locale.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The position in the list is the code, so entries must not be reordered or left out. The index is
// tested before it is used on the array, with the size cast to long so that the comparison stays
// signed.
std::optional<QString> nameAt(long index, std::initializer_list<const char *> names)
{
    if (index < 0 || index >= long(names.size()))
        return std::nullopt;
    return QString::fromUtf8(names.begin()[index]);
}

// Keys are matched with their exact case. Several may lead to one label, as "IEC_sRGB" and "sRGB"
// do.
const QHash<QString, QString> &colorNames()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("CMYK"), QStringLiteral("CMYK")},
        {QStringLiteral("Gray"), QStringLiteral("Grayscale")},
        {QStringLiteral("IEC_sRGB"), QStringLiteral("sRGB")},
        {QStringLiteral("ITU_R_2020"), QStringLiteral("Rec. 2020")},
        {QStringLiteral("ITU_R_601_4"), QStringLiteral("Rec. 601")},
        {QStringLiteral("ITU_R_709_2"), QStringLiteral("Rec. 709")},
        {QStringLiteral("Lab"), QStringLiteral("Lab")},
        {QStringLiteral("RGB"), QStringLiteral("RGB")},
        {QStringLiteral("SMPTE_240M_1995"), QStringLiteral("SMPTE 240M")},
        {QStringLiteral("sRGB"), QStringLiteral("sRGB")},
        {QStringLiteral("smpte170m"), QStringLiteral("SMPTE 170M")},
        {QStringLiteral("smpte432"), QStringLiteral("Display P3")},
    };
    return names;
}

// Keys must be lower case and four characters long, including the trailing space of "aac " or "png
// ", because fourCC lowers the whole code and keeps its padding before the lookup.
const QHash<QString, QString> &codecNames()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral(".mp3"), QStringLiteral("MP3")},
        {QStringLiteral("aac "), QStringLiteral("AAC")},
        {QStringLiteral("alac"), QStringLiteral("Apple Lossless")},
        {QStringLiteral("ap4h"), QStringLiteral("ProRes 4444")},
        {QStringLiteral("apch"), QStringLiteral("ProRes HQ")},
        {QStringLiteral("apcn"), QStringLiteral("ProRes")},
        {QStringLiteral("av01"), QStringLiteral("AV1")},
        {QStringLiteral("avc1"), QStringLiteral("H.264")},
        {QStringLiteral("avc3"), QStringLiteral("H.264")},
        {QStringLiteral("flac"), QStringLiteral("FLAC")},
        {QStringLiteral("h264"), QStringLiteral("H.264")},
        {QStringLiteral("hev1"), QStringLiteral("H.265 / HEVC")},
        {QStringLiteral("hvc1"), QStringLiteral("H.265 / HEVC")},
        {QStringLiteral("jpeg"), QStringLiteral("JPEG")},
        {QStringLiteral("lpcm"), QStringLiteral("PCM")},
        {QStringLiteral("mp3 "), QStringLiteral("MP3")},
        {QStringLiteral("mp4a"), QStringLiteral("AAC")},
        {QStringLiteral("mp4v"), QStringLiteral("MPEG-4")},
        {QStringLiteral("opus"), QStringLiteral("Opus")},
        {QStringLiteral("png "), QStringLiteral("PNG")},
        {QStringLiteral("sowt"), QStringLiteral("PCM")},
        {QStringLiteral("twos"), QStringLiteral("PCM")},
        {QStringLiteral("vorb"), QStringLiteral("Vorbis")},
        {QStringLiteral("vp08"), QStringLiteral("VP8")},
        {QStringLiteral("vp09"), QStringLiteral("VP9")},
    };
    return names;
}

// Elements without a value and empty texts are dropped, so the separators never stand next to each
// other: "a", an empty text and the integer 3 give "a, 3". A nested list is flattened, since
// stringFrom leads back here.
std::optional<QString> listString(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &element : values) {
        const std::optional<QString> part = ZPMediaMetadata::stringFrom(element);
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}

// A missing key, a text and a number that is not finite all give none, so gpsFrom has one case to
// test for each coordinate.
std::optional<double> gpsNumber(const QVariantMap &gps, const QString &key)
{
    const std::optional<double> number = numberFrom(gps.value(key));
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// Blank counts as absent, so a reference tag holding only spaces still leads to the fallback
// letter.
QString gpsReference(const QVariantMap &gps, const QString &key, const QString &fallback)
{
    const std::optional<QString> reference = ZPMediaMetadata::stringFrom(gps.value(key));
    return reference && !reference->trimmed().isEmpty() ? reference->trimmed() : fallback;
}

} // namespace

// None means there was no value at all. An empty text is returned as an empty text, so callers for
// whom the two are alike must test for it themselves.
std::optional<QString> ZPMediaMetadata::stringFrom(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const int type = value.metaType().id();
    if (type == QMetaType::QString)
        return value.toString();
    if (const std::optional<double> number = numberFrom(value)) {
        // The shortest digits that read back as the same double: 0.1234567 stays "0.1234567",
        // where the default six digits would give "0.123457".
        if (type == QMetaType::Double || type == QMetaType::Float)
            return QString::number(*number, 'g', QLocale::FloatingPointShortest);
        // Whole numbers are written from the QVariant itself and not from the double, which cannot
        // hold every 64-bit integer above 2^53.
        return value.toString();
    }
    if (type == QMetaType::QDateTime)
        return ZPFormat::formatDate(value.toDateTime());
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList)
        return listString(value.toList());
    // Types without a conversion to text, such as a map, come out as an empty text here, not as
    // none.
    return value.toString();
}

// Times under a second are shown as a fraction with a rounded denominator: 0.004 gives 1 / 0.004 =
// 250, so "1/250 s". From one second up to ten a decimal is kept, as in "2.5 s", and longer times
// are whole, as in "30 s".
std::optional<QString> ZPMediaMetadata::formatExposure(double seconds)
{
    if (!isPositiveFinite(seconds))
        return std::nullopt;
    if (seconds < 1)
        return QStringLiteral("1/%1 s").arg(fixed(std::round(1 / seconds), 0));
    if (seconds < 10)
        return QStringLiteral("%1 s").arg(fixed(seconds, 1));
    return QStringLiteral("%1 s").arg(fixed(seconds, 0));
}

std::optional<QString> ZPMediaMetadata::formatFocal(double millimetres)
{
    if (!isPositiveFinite(millimetres))
        return std::nullopt;
    // Rational tags seldom land exactly on a whole number: 35.96 is 0.04 from 36 and gives "36
    // mm", while 6.86 is 0.14 from 7 and gives "6.9 mm".
    const bool isWhole = std::fabs(millimetres - std::round(millimetres)) <= kWholeFocalTolerance;
    return QStringLiteral("%1 mm").arg(fixed(millimetres, isWhole ? 0 : 1));
}

std::optional<QString> ZPMediaMetadata::formatAperture(double fNumber)
{
    if (!isPositiveFinite(fNumber))
        return std::nullopt;
    return QStringLiteral("\u0192/%1").arg(fixed(fNumber, 1));
}

// Takes a single number or a list, of which the first entry counts. An empty list yields an
// invalid QVariant from value(0) and so none.
std::optional<QString> ZPMediaMetadata::formatISO(const QVariant &speed)
{
    const QVariant first = speed.metaType().id() == QMetaType::QVariantList ? speed.toList().value(0) : speed;
    const std::optional<double> number = numberFrom(first);
    // The upper limit is tested before the cast below, because converting a double that long long
    // cannot hold is undefined.
    if (!number || !std::isfinite(*number) || *number > kLargestWholeNumber)
        return std::nullopt;
    const long long whole = static_cast<long long>(std::trunc(*number));
    if (whole <= 0)
        return std::nullopt;
    return QStringLiteral("ISO %1").arg(whole);
}

// Zero stands for an axis without a value, and one usable axis is enough. 300 and 150 give "300 ×
// 150 DPI", 72 and 72.3 differ by less than the step and give "72 DPI".
std::optional<QString> ZPMediaMetadata::formatDPI(double x, double y)
{
    const bool hasX = isPositiveFinite(x);
    const bool hasY = isPositiveFinite(y);
    if (!hasX && !hasY)
        return std::nullopt;
    if (hasX && hasY && std::fabs(x - y) >= kDistinctResolutionStep)
        return QStringLiteral("%1 \u00d7 %2 DPI").arg(fixed(x, 0), fixed(y, 0));
    return QStringLiteral("%1 DPI").arg(fixed(hasX ? x : y, 0));
}

std::optional<QString> ZPMediaMetadata::formatDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestDurationSeconds)
        return std::nullopt;
    // Rounding comes before the split into fields, so 59.6 seconds become 60 and then "1:00";
    // rounding the seconds field alone would give "0:60".
    const long long whole = std::llround(seconds);
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    const auto twoDigits = [](long long value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // Below an hour the minutes lead without padding: 65 gives "1:05" and 0 gives "0:00". From an
    // hour on they are padded as well: 3725 gives "1:02:05".
    if (whole < 3600)
        return QStringLiteral("%1:%2").arg(whole / 60).arg(twoDigits(rest));
    return QStringLiteral("%1:%2:%3").arg(hours).arg(twoDigits(minutes), twoDigits(rest));
}

// Units are decimal, a thousand or a million bits: 128,000 gives "128 kbps" and 5,300,000 gives
// "5.3 Mbps".
std::optional<QString> ZPMediaMetadata::formatBitRate(double bitsPerSecond)
{
    if (!isPositiveFinite(bitsPerSecond))
        return std::nullopt;
    if (bitsPerSecond >= 1'000'000)
        return QStringLiteral("%1 Mbps").arg(fixed(bitsPerSecond / 1'000'000, 1));
    return QStringLiteral("%1 kbps").arg(fixed(bitsPerSecond / 1000, 0));
}

std::optional<QString> ZPMediaMetadata::formatSampleRate(double hertz)
{
    if (!isPositiveFinite(hertz))
        return std::nullopt;
    if (std::fabs(hertz - 44100) <= kCompactDiscRateTolerance)
        return QStringLiteral("44.1 kHz");
    // The decimal is kept even when it is zero, so 48,000 gives "48.0 kHz"; 800 stays in "800 Hz".
    if (hertz >= 1000)
        return QStringLiteral("%1 kHz").arg(fixed(hertz / 1000, 1));
    return QStringLiteral("%1 Hz").arg(fixed(hertz, 0));
}

// Only the count is known, so six and eight channels are named after their customary speaker
// layouts. Other positive counts are spelled out, as in "3 channels".
std::optional<QString> ZPMediaMetadata::formatChannels(long count)
{
    switch (count) {
    case 1:
        return QStringLiteral("Mono");
    case 2:
        return QStringLiteral("Stereo");
    case 6:
        return QStringLiteral("5.1");
    case 8:
        return QStringLiteral("7.1");
    default:
        if (count <= 0)
            return std::nullopt;
        return QStringLiteral("%1 channels").arg(count);
    }
}

// The code is read from its highest byte down: 0x61766331 becomes "avc1" and then "H.264". A code
// the table lacks is shown in upper case, and zero means no code.
std::optional<QString> ZPMediaMetadata::fourCC(quint32 code)
{
    if (code == 0)
        return std::nullopt;
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char byte = char((code >> shift) & 0xff);
        // Bytes that are not printable ASCII become question marks, which keeps the text four
        // characters long. Both bounds matter: a byte above 0x7f is negative where char is signed
        // and too large where it is not.
        text.append(byte >= 0x20 && byte <= 0x7e ? QChar::fromLatin1(byte) : QLatin1Char('?'));
    }
    return codecNames().value(text.toLower(), text.toUpper());
}

std::optional<QString> ZPMediaMetadata::colorName(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    // A name the table lacks is shown as it came.
    return colorNames().value(name, name);
}

std::optional<QString> ZPMediaMetadata::orientationName(long orientation)
{
    if (orientation <= 0)
        return std::nullopt;
    // Codes start at 1 and the list at 0, so 6 reads index 5, "Rotate 90° CW". A code above 8 has
    // no name and is shown as its number.
    if (const std::optional<QString> name = nameAt(orientation - 1,
            {"Horizontal (normal)", "Mirror horizontal", "Rotate 180°", "Mirror vertical",
             "Mirror horizontal and rotate 270°", "Rotate 90° CW", "Mirror horizontal and rotate 90°",
             "Rotate 90° CCW"}))
        return name;
    return QString::number(orientation);
}

// Bit 0 tells whether the flash fired and bits 3 and 4 hold its mode; the other bits are ignored.
// 25 has bit 0 set and mode 3, giving "Auto, fired"; 16 has mode 2, giving "Off, did not fire".
std::optional<QString> ZPMediaMetadata::flashName(long flash)
{
    const quint64 bits = quint64(flash);
    const bool fired = (bits & 0x1) != 0;
    // Mode 0 says nothing about the setting. Its empty entry keeps the others at their index and
    // leads to the phrase without a mode.
    const std::optional<QString> mode = nameAt(long((bits >> 3) & 0x3), {"", "On", "Off", "Auto"});
    if (!mode || mode->isEmpty())
        return fired ? QStringLiteral("Fired") : QStringLiteral("Did not fire");
    return *mode + (fired ? QStringLiteral(", fired") : QStringLiteral(", did not fire"));
}

// Unlike orientationName, a code outside the list gives none and not its number.
std::optional<QString> ZPMediaMetadata::exposureProgramName(long program)
{
    return nameAt(program, {"Not defined", "Manual", "Normal", "Aperture priority", "Shutter priority",
                            "Creative", "Action", "Portrait", "Landscape"});
}

std::optional<QString> ZPMediaMetadata::meteringName(long mode)
{
    return nameAt(mode, {"Unknown", "Average", "Center-weighted", "Spot", "Multi-spot", "Multi-segment",
                         "Partial"});
}

// A text that cannot be read as a date is handed back unchanged, so the user still sees what the
// tag holds. Anything after the first 19 characters, such as fractions of a second, is dropped.
std::optional<QString> ZPMediaMetadata::parseEXIFDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() < kExifDateLength)
        return text;
    // Read in local time, as the camera wrote it.
    const QDateTime date = QDateTime::fromString(text.left(kExifDateLength), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!date.isValid())
        return text;
    return ZPFormat::formatDate(date);
}

// Judges the pair, not the latitude alone. Both coordinates must be near zero to be rejected as
// unset, so a place on the equator such as (0, 12.5) passes.
bool ZPMediaMetadata::hasRealGPSLatitude(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    if (std::fabs(latitude) < kZeroCoordinate && std::fabs(longitude) < kZeroCoordinate)
        return false;
    return std::fabs(latitude) <= kLatitudeLimit && std::fabs(longitude) <= kLongitudeLimit;
}

// The first two numbers in the text are taken as latitude and longitude, so an altitude after them
// plays no part. "0.00000° N, 0.00000° E" is refused; a text with fewer than two numbers cannot be
// checked and is accepted.
bool ZPMediaMetadata::isUsableGPSValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == kNoValue || trimmed == QLatin1String("-"))
        return false;
    static const QRegularExpression numberPattern(QStringLiteral(R"(-?\d+(?:\.\d+)?)"));
    QList<double> numbers;
    for (QRegularExpressionMatchIterator it = numberPattern.globalMatch(trimmed); it.hasNext() && numbers.size() < 2;)
        numbers.append(it.next().captured().toDouble());
    if (numbers.size() < 2)
        return true;
    return hasRealGPSLatitude(numbers.at(0), numbers.at(1));
}

std::optional<QString> ZPMediaMetadata::gpsFrom(const QVariant &gps)
{
    if (gps.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap values = gps.toMap();
    const std::optional<double> latitude = gpsNumber(values, ZPImageProperty::latitude);
    const std::optional<double> longitude = gpsNumber(values, ZPImageProperty::longitude);
    if (!latitude || !longitude || !hasRealGPSLatitude(*latitude, *longitude))
        return std::nullopt;
    // The sign is dropped because the reference letter names the hemisphere: -33.5 with "S" gives
    // "33.50000° S". Five decimals are about a metre on the ground. Passing all four texts to one
    // arg call keeps a percent sign inside a reference from being taken for a placeholder.
    QString text = QStringLiteral("%1\u00b0 %2, %3\u00b0 %4")
                       .arg(fixed(std::fabs(*latitude), 5),
                            gpsReference(values, ZPImageProperty::latitudeRef, QStringLiteral("N")),
                            fixed(std::fabs(*longitude), 5),
                            gpsReference(values, ZPImageProperty::longitudeRef, QStringLiteral("E")));
    // The altitude is optional and keeps its sign, so -12.4 is appended as "-12 m".
    const std::optional<double> altitude = gpsNumber(values, ZPImageProperty::altitude);
    if (altitude && std::fabs(*altitude) > kSmallestAltitude)
        text += QStringLiteral("  \u00b7  %1 m").arg(fixed(*altitude, 0));
    return text;
}
