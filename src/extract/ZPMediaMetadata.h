#pragma once

#include "extract/ZPFileAttributeRow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <utility>

class ZPFileMeta;

// The technical and descriptive metadata of an image, audio or video file as
// labelled rows, with the same labels in the same order for every file so
// that two sides read against each other. Values come from the image reader
// (QImageReader, Exiv2, QColorSpace) and the audio/video reader (FFmpeg);
// the first source to supply a label wins. Stateless and safe on any thread.
class ZPMediaMetadata
{
public:
    // Display label to display value.
    using Map = QHash<QString, QString>;
    // A container or stream tag: its key as the reader names it, and its value.
    using MetadataItem = std::pair<QString, QString>;

    // The rows of a file: the labels of preferredOrderForURL() that have a
    // value, in that order, then every other label alphabetically. Without a
    // URL (an empty one), only the size and dates of the meta (no rows
    // without one either).
    static QList<ZPFileAttributeRow> rowsForURL(const QUrl &url, const ZPFileMeta *meta);
    // The fixed order of labels; audio files that are not video leave out the
    // picture labels.
    static QStringList preferredOrderForURL(const QUrl &url);
    // The rows of a finished map: the labels of the order that have a value,
    // then the others sorted without regard to case.
    static QList<ZPFileAttributeRow> rowsForMap(const Map &map, const QStringList &order);

    static Map emptyMap();
    // Stores the value, trimmed, unless the label is empty, the value is empty
    // or the label already has a value.
    static void set(Map &map, const QString &label, const QString &value);
    static void set(Map &map, const QString &label, const std::optional<QString> &value);

    // The image source: the format and the properties of the first image.
    static void addImageIOForURL(const QUrl &url, Map &map);
    // The properties of one image, keyed as ZPImageProperty names them.
    static void addImageProperties(const QVariant &properties, Map &map);
    // The audio/video source: duration, first video and audio streams, tags.
    static void addAVAssetForURL(const QUrl &url, Map &map);
    static void addMetadataItems(const QList<MetadataItem> &items, Map &map);

    // Value formats; each gives none where the value cannot be shown.
    static std::optional<QString> stringFrom(const QVariant &value);
    static std::optional<QString> formatExposure(double seconds);
    static std::optional<QString> formatFocal(double millimetres);
    static std::optional<QString> formatAperture(double fNumber);
    static std::optional<QString> formatISO(const QVariant &speed);
    static std::optional<QString> formatDPI(double x, double y);
    static std::optional<QString> formatDuration(double seconds);
    static std::optional<QString> formatBitRate(double bitsPerSecond);
    static std::optional<QString> formatSampleRate(double hertz);
    static std::optional<QString> formatChannels(long count);
    static std::optional<QString> fourCC(quint32 code);
    static std::optional<QString> colorName(const QString &name);
    static std::optional<QString> orientationName(long orientation);
    static std::optional<QString> flashName(long flash);
    static std::optional<QString> exposureProgramName(long program);
    static std::optional<QString> meteringName(long mode);
    // "yyyy:MM:dd HH:mm:ss" in local time as a date; anything else unchanged.
    static std::optional<QString> parseEXIFDate(const QString &text);

    // GPS positions: (0, 0) and out-of-range values count as none.
    static bool hasRealGPSLatitude(double latitude, double longitude);
    static bool isUsableGPSValue(const QString &text);
    static std::optional<QString> gpsFrom(const QVariant &gps);
};

// Keys of the image property dictionary that addImageProperties() reads.
// The three nested dictionaries hold the TIFF, EXIF and GPS values.
namespace ZPImageProperty {
inline const QString pixelWidth = QStringLiteral("PixelWidth");
inline const QString pixelHeight = QStringLiteral("PixelHeight");
inline const QString dpiWidth = QStringLiteral("DPIWidth");
inline const QString dpiHeight = QStringLiteral("DPIHeight");
inline const QString colorModel = QStringLiteral("ColorModel");
inline const QString profileName = QStringLiteral("ProfileName");
inline const QString depth = QStringLiteral("Depth");
inline const QString orientation = QStringLiteral("Orientation");

inline const QString tiffDictionary = QStringLiteral("{TIFF}");
inline const QString make = QStringLiteral("Make");
inline const QString model = QStringLiteral("Model");
inline const QString software = QStringLiteral("Software");
inline const QString artist = QStringLiteral("Artist");
inline const QString dateTime = QStringLiteral("DateTime");

inline const QString exifDictionary = QStringLiteral("{Exif}");
inline const QString dateTimeOriginal = QStringLiteral("DateTimeOriginal");
inline const QString dateTimeDigitized = QStringLiteral("DateTimeDigitized");
inline const QString exposureTime = QStringLiteral("ExposureTime");
inline const QString fNumber = QStringLiteral("FNumber");
inline const QString isoSpeedRatings = QStringLiteral("ISOSpeedRatings");
inline const QString focalLength = QStringLiteral("FocalLength");
inline const QString focalLengthIn35mmFilm = QStringLiteral("FocalLengthIn35mmFilm");
inline const QString lensModel = QStringLiteral("LensModel");
inline const QString lensMake = QStringLiteral("LensMake");
inline const QString flash = QStringLiteral("Flash");
inline const QString whiteBalance = QStringLiteral("WhiteBalance");
inline const QString exposureProgram = QStringLiteral("ExposureProgram");
inline const QString meteringMode = QStringLiteral("MeteringMode");
inline const QString exposureBiasValue = QStringLiteral("ExposureBiasValue");
inline const QString digitalZoomRatio = QStringLiteral("DigitalZoomRatio");

inline const QString gpsDictionary = QStringLiteral("{GPS}");
inline const QString latitude = QStringLiteral("Latitude");
inline const QString latitudeRef = QStringLiteral("LatitudeRef");
inline const QString longitude = QStringLiteral("Longitude");
inline const QString longitudeRef = QStringLiteral("LongitudeRef");
inline const QString altitude = QStringLiteral("Altitude");
} // namespace ZPImageProperty
