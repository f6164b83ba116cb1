// The image source: QImageReader for the format, pixel size and pixel
// layout, Exiv2 for the TIFF, EXIF and GPS tags and the embedded colour
// profile, QColorSpace for the profile's name.
#include "extract/ZPMediaMetadata.h"

#include "extract/ZPHeifLibrary.h"

#include <QColorSpace>
#include <QtEndian>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>

#include <exiv2/exiv2.hpp>
#include <tiffio.h>

#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

// EXIF resolution units: 2 is inches (also the default), 3 centimetres.
constexpr long kResolutionUnitCentimetre = 3;
constexpr double kCentimetresPerInch = 2.54;
// TIFF photometric interpretations and the colour models they name.
constexpr long kPhotometricWhiteIsZero = 0;
constexpr long kPhotometricBlackIsZero = 1;
constexpr long kPhotometricRGB = 2;
constexpr long kPhotometricPalette = 3;
constexpr long kPhotometricSeparated = 5;
constexpr long kPhotometricYCbCr = 6;
constexpr long kPhotometricCIELab = 8;

// Whole-number tags beyond this are absurd; they count as none rather than
// overflow a long.
constexpr double kLargestWholeTag = 9e15;

// The image readers' libraries say nothing on standard error: libtiff (under
// Qt's TIFF reader) warns of every tag it does not know, Exiv2 of every odd
// directory; what matters reaches the user as missing rows.
void quietenImageLibrariesOnce()
{
    // Threads that arrive while the first is still setting up wait in call_once, so none goes on
    // to Exiv2 before the setup is complete. Later calls cost next to nothing, which is why both
    // entry points simply call it.
    static std::once_flag once;
    std::call_once(once, [] {
        // libtiff is opened here, as Qt's TIFF reader will open it, rather
        // than at every start of the program.
        if (void *libtiff = ::dlopen("libtiff.so.6", RTLD_NOW | RTLD_LOCAL)) {
            for (const char *setter : {"TIFFSetWarningHandler", "TIFFSetErrorHandler"}) {
                // The setters are looked up by name because this library is loaded at run time; a
                // missing library or symbol is passed over. Both share one signature, so one type
                // serves for both, and a null handler turns the messages off. The handle is not
                // closed, so the library stays loaded and the setting stays in force.
                if (const auto set = reinterpret_cast<decltype(&::TIFFSetWarningHandler)>(::dlsym(libtiff, setter)))
                    set(nullptr);
            }
        }
        // Nothing is logged; the XMP toolkit must be set up before threads share it.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        // HEIF, AVIF and CR3 photos are read only once the BMFF reader is on.
        Exiv2::enableBMFF(true);
    });
}

// A numeric tag's value at an index; none for text, a zero denominator or a
// missing index.
std::optional<double> numberAt(const Exiv2::Exifdatum &datum, long index)
{
    // An index outside the tag's values ends here, before value_.at() would throw for it.
    if (index < 0 || index >= datum.count())
        return std::nullopt;
    const Exiv2::Value &value = datum.value();
    // Fractions are taken apart here so that a zero denominator can be seen. Signed and unsigned
    // fractions are separate Exiv2 classes and need a cast each.
    if (const auto *unsignedRational = dynamic_cast<const Exiv2::URationalValue *>(&value)) {
        const Exiv2::URational fraction = unsignedRational->value_.at(size_t(index));
        if (fraction.second == 0)
            return std::nullopt;
        // Both parts become double before the division; in integers 1/250 would be 0 and not
        // 0.004.
        return double(fraction.first) / double(fraction.second);
    }
    if (const auto *signedRational = dynamic_cast<const Exiv2::RationalValue *>(&value)) {
        const Exiv2::Rational fraction = signedRational->value_.at(size_t(index));
        if (fraction.second == 0)
            return std::nullopt;
        return double(fraction.first) / double(fraction.second);
    }
    // Fractions have returned by now. Only plain numeric types are converted; text and undefined
    // bytes give none.
    switch (datum.typeId()) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: {
        const double number = value.toFloat(index);
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The pointer leads into the given ExifData and holds only while that object lives unchanged. A
// key Exiv2 cannot parse makes ExifKey throw, which ends the reading of the whole file in
// addExiv2Properties.
const Exiv2::Exifdatum *findDatum(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? nullptr : &*it;
}

// Only the first value counts, so a BitsPerSample of 8, 8, 8 is read as 8.
std::optional<double> exifNumber(const Exiv2::ExifData &exif, const char *key)
{
    const Exiv2::Exifdatum *datum = findDatum(exif, key);
    return datum ? numberAt(*datum, 0) : std::nullopt;
}

// Text tags end at their first NUL; cameras write UTF-8 in practice.
std::optional<QString> exifText(const Exiv2::ExifData &exif, const char *key)
{
    const Exiv2::Exifdatum *datum = findDatum(exif, key);
    // A tag stored with a type other than ASCII counts as missing, even if its bytes would read as
    // text.
    if (!datum || datum->typeId() != Exiv2::asciiString)
        return std::nullopt;
    const std::string text = datum->toString();
    return QString::fromUtf8(text.c_str());
}

// A missing number leaves the key out and does not store a zero. The readers further down can then
// tell "no tag" from a tag whose value is 0, which matters for the flash and the white balance.
void insertNumber(QVariantMap &dictionary, const QString &key, const std::optional<double> &number)
{
    if (number)
        dictionary.insert(key, *number);
}

void insertText(QVariantMap &dictionary, const QString &key, const std::optional<QString> &text)
{
    if (text)
        dictionary.insert(key, *text);
}

// Values stay as the tags hold them; dates, for example, are parsed only in addTiff.
QVariantMap tiffDictionary(const Exiv2::ExifData &exif)
{
    QVariantMap tiff;
    insertText(tiff, ZPImageProperty::make, exifText(exif, "Exif.Image.Make"));
    insertText(tiff, ZPImageProperty::model, exifText(exif, "Exif.Image.Model"));
    insertText(tiff, ZPImageProperty::software, exifText(exif, "Exif.Image.Software"));
    insertText(tiff, ZPImageProperty::artist, exifText(exif, "Exif.Image.Artist"));
    insertText(tiff, ZPImageProperty::dateTime, exifText(exif, "Exif.Image.DateTime"));
    return tiff;
}

// Unreadable entries are skipped, so a position in the list need not match the index in the tag. A
// missing tag gives an empty list.
QVariantList exifNumbers(const Exiv2::ExifData &exif, const char *key)
{
    QVariantList numbers;
    if (const Exiv2::Exifdatum *datum = findDatum(exif, key)) {
        for (long index = 0; index < datum->count(); ++index) {
            if (const std::optional<double> number = numberAt(*datum, index))
                numbers.append(*number);
        }
    }
    return numbers;
}

// Numbers are stored raw, codes included. Turning them into text is left to addCameraSettings, so
// that maps from another source can take the same path through addImageProperties.
QVariantMap exifDictionary(const Exiv2::ExifData &exif)
{
    QVariantMap photo;
    insertText(photo, ZPImageProperty::dateTimeOriginal, exifText(exif, "Exif.Photo.DateTimeOriginal"));
    insertText(photo, ZPImageProperty::dateTimeDigitized, exifText(exif, "Exif.Photo.DateTimeDigitized"));
    insertNumber(photo, ZPImageProperty::exposureTime, exifNumber(exif, "Exif.Photo.ExposureTime"));
    insertNumber(photo, ZPImageProperty::fNumber, exifNumber(exif, "Exif.Photo.FNumber"));
    // The speed tag may hold several values, so it is kept as a list, from which formatISO takes
    // the first. An empty list is not stored.
    const QVariantList speeds = exifNumbers(exif, "Exif.Photo.ISOSpeedRatings");
    if (!speeds.isEmpty())
        photo.insert(ZPImageProperty::isoSpeedRatings, speeds);
    insertNumber(photo, ZPImageProperty::focalLength, exifNumber(exif, "Exif.Photo.FocalLength"));
    insertNumber(photo, ZPImageProperty::focalLengthIn35mmFilm, exifNumber(exif, "Exif.Photo.FocalLengthIn35mmFilm"));
    insertText(photo, ZPImageProperty::lensModel, exifText(exif, "Exif.Photo.LensModel"));
    insertText(photo, ZPImageProperty::lensMake, exifText(exif, "Exif.Photo.LensMake"));
    insertNumber(photo, ZPImageProperty::flash, exifNumber(exif, "Exif.Photo.Flash"));
    insertNumber(photo, ZPImageProperty::whiteBalance, exifNumber(exif, "Exif.Photo.WhiteBalance"));
    insertNumber(photo, ZPImageProperty::exposureProgram, exifNumber(exif, "Exif.Photo.ExposureProgram"));
    insertNumber(photo, ZPImageProperty::meteringMode, exifNumber(exif, "Exif.Photo.MeteringMode"));
    insertNumber(photo, ZPImageProperty::exposureBiasValue, exifNumber(exif, "Exif.Photo.ExposureBiasValue"));
    insertNumber(photo, ZPImageProperty::digitalZoomRatio, exifNumber(exif, "Exif.Photo.DigitalZoomRatio"));
    return photo;
}

// Degrees, minutes and seconds as decimal degrees; none when a part is missing
// or unreadable.
std::optional<double> gpsDegrees(const Exiv2::ExifData &exif, const char *key)
{
    const Exiv2::Exifdatum *datum = findDatum(exif, key);
    if (!datum || datum->count() == 0)
        return std::nullopt;
    double degrees = 0;
    double unit = 1;
    // Each part weighs a sixtieth of the one before: 48, 30 and 36 give 48 + 30/60 + 36/3600 =
    // 48.51. A tag with only degrees, or degrees and minutes, works as well, and values past the
    // third are ignored.
    for (long index = 0; index < std::min<long>(datum->count(), 3); ++index) {
        const std::optional<double> part = numberAt(*datum, index);
        if (!part)
            return std::nullopt;
        degrees += *part / unit;
        unit *= 60;
    }
    return degrees;
}

// EXIF stores coordinates without a sign and the hemisphere in a tag of its own, so both are kept
// and gpsFrom joins them.
QVariantMap gpsDictionary(const Exiv2::ExifData &exif)
{
    QVariantMap gps;
    insertNumber(gps, ZPImageProperty::latitude, gpsDegrees(exif, "Exif.GPSInfo.GPSLatitude"));
    insertText(gps, ZPImageProperty::latitudeRef, exifText(exif, "Exif.GPSInfo.GPSLatitudeRef"));
    insertNumber(gps, ZPImageProperty::longitude, gpsDegrees(exif, "Exif.GPSInfo.GPSLongitude"));
    insertText(gps, ZPImageProperty::longitudeRef, exifText(exif, "Exif.GPSInfo.GPSLongitudeRef"));
    insertNumber(gps, ZPImageProperty::altitude, exifNumber(exif, "Exif.GPSInfo.GPSAltitude"));
    return gps;
}

void insertResolution(QVariantMap &properties, const Exiv2::ExifData &exif)
{
    const std::optional<double> unit = exifNumber(exif, "Exif.Image.ResolutionUnit");
    // Values per centimetre are scaled to values per inch: 118.11 × 2.54 is about 300. Without a
    // unit tag the numbers are taken as per inch.
    const double scale = unit && long(*unit) == kResolutionUnitCentimetre ? kCentimetresPerInch : 1.0;
    if (const std::optional<double> x = exifNumber(exif, "Exif.Image.XResolution"))
        properties.insert(ZPImageProperty::dpiWidth, *x * scale);
    if (const std::optional<double> y = exifNumber(exif, "Exif.Image.YResolution"))
        properties.insert(ZPImageProperty::dpiHeight, *y * scale);
}

// Palette entries are RGB colours and YCbCr is an encoding of them, so both count as RGB. The
// names returned are keys for colorName, which turns "Gray" into "Grayscale". An unknown code
// gives none and so leaves a model found earlier in place.
std::optional<QString> colorModelOfPhotometric(long photometric)
{
    switch (photometric) {
    case kPhotometricWhiteIsZero:
    case kPhotometricBlackIsZero:
        return QStringLiteral("Gray");
    case kPhotometricRGB:
    case kPhotometricPalette:
    case kPhotometricYCbCr:
        return QStringLiteral("RGB");
    case kPhotometricSeparated:
        return QStringLiteral("CMYK");
    case kPhotometricCIELab:
        return QStringLiteral("Lab");
    default:
        return std::nullopt;
    }
}

// The pixel layout as TIFF tags state it (TIFF files and some raw formats).
void insertTiffLayout(QVariantMap &properties, const Exiv2::ExifData &exif)
{
    // Runs after the values from Qt were stored and replaces them. This is how a CMYK TIFF gets
    // its true model, as colorModelOfFormat has no answer for CMYK.
    if (const std::optional<double> photometric = exifNumber(exif, "Exif.Image.PhotometricInterpretation"))
        insertText(properties, ZPImageProperty::colorModel, colorModelOfPhotometric(long(*photometric)));
    insertNumber(properties, ZPImageProperty::depth, exifNumber(exif, "Exif.Image.BitsPerSample"));
}

std::optional<QString> profileNameOf(Exiv2::Image &image)
{
    if (!image.iccProfileDefined())
        return std::nullopt;
    const Exiv2::DataBuf *profile = image.iccProfile();
    const QByteArray bytes(reinterpret_cast<const char *>(profile->pData_), qsizetype(profile->size_));
    // Bytes that QColorSpace cannot read as a profile give a colour space with an empty
    // description, which is returned as none.
    const QString name = QColorSpace::fromIccProfile(bytes).description();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// An ISO media file whose major brand is a still picture's (HEIF, AVIF,
// Canon CR3), not a video's.
bool isPictureBrand(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first twelve bytes are the box size, the word "ftyp" and the major brand, four bytes
    // each. Compatible brands that follow are not looked at.
    const QByteArray head = file.read(12);
    static const QList<QByteArray> brands = {"heic", "heix", "heim", "heis", "mif1", "msf1", "avif", "avis", "crx "};
    // The length is tested first because sliced() must not reach past the end of a short file's
    // bytes. Brands are compared as four bytes, so "crx " needs its trailing space.
    return head.size() == 12 && head.sliced(4, 4) == "ftyp" && brands.contains(head.sliced(8, 4));
}

// A HEIF or AVIF picture's EXIF block is larger than this only when damaged.
constexpr size_t kLargestHeifExifBlock = 16 * 1024 * 1024;

// The types for which heifExif is tried when Exiv2 itself found no EXIF data.
bool isHeifPicture(const std::string &mimeType)
{
    return mimeType == "image/heic" || mimeType == "image/heif" || mimeType == "image/avif";
}

// The bytes of the first EXIF block of the picture's primary image; empty
// when there is none or libheif is not installed.
QByteArray heifExifBlock(const QString &path)
{
    const ZPHeifLibrary *heif = ZPHeifLibrary::loaded();
    if (!heif)
        return {};
    // The context is freed on every way out, including the early returns below. The deleter is the
    // library's own function, reached through the table of loaded symbols.
    const std::unique_ptr<heif_context, decltype(heif->heif_context_free)> context(heif->heif_context_alloc(),
                                                                                    heif->heif_context_free);
    if (!context || heif->heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code
            != heif_error_Ok)
        return {};
    heif_image_handle *primary = nullptr;
    if (heif->heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return {};
    // Taken into ownership as soon as the call has succeeded. Being declared after the context,
    // the handle is released before the context is freed.
    const std::unique_ptr<heif_image_handle, decltype(heif->heif_image_handle_release)> handle(
        primary, heif->heif_image_handle_release);
    heif_item_id block = 0;
    // At most one ID is asked for, and the answer is the number of IDs written, so anything but 1
    // means that there is no EXIF block.
    if (heif->heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &block, 1) != 1)
        return {};
    const size_t size = heif->heif_image_handle_get_metadata_size(handle.get(), block);
    // The size comes from the file and is checked before memory is set aside for it, so a damaged
    // length cannot ask for an enormous buffer.
    if (size == 0 || size > kLargestHeifExifBlock)
        return {};
    // The buffer is left unset because the call below fills it; on failure it is thrown away
    // unread.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (heif->heif_image_handle_get_metadata(handle.get(), block, bytes.data()).code != heif_error_Ok)
        return {};
    return bytes;
}

// Exiv2 0.27 lists the EXIF item of a HEIF picture but does not find its
// bytes where libheif and other writers put them; libheif reads the item
// and Exiv2 decodes the TIFF structure inside it. The item begins with the
// offset of that structure after the offset's own four bytes, and some
// writers leave the JPEG-style "Exif" marker in front of it.
Exiv2::ExifData heifExif(const QString &path)
{
    Exiv2::ExifData exif;
    const QByteArray block = heifExifBlock(path);
    // A block shorter than the offset field has nothing to read, and the subtraction below relies
    // on at least four bytes.
    if (block.size() < 4)
        return exif;
    const quint64 offset = qFromBigEndian<quint32>(block.constData());
    // The comparison is made in 64 bits, where adding 4 to any 32-bit offset cannot wrap. In a
    // block of 104 bytes the largest offset accepted is 99, which leaves one byte after the cut at
    // 103.
    if (offset >= quint64(block.size()) - 4)
        return exif;
    QByteArrayView tiff = QByteArrayView(block).sliced(qsizetype(4 + offset));
    // The marker contains NUL bytes, so its length is given explicitly; without it the view would
    // end at the first NUL and match "Exif" alone. With offset 0 the marker sits at byte 4 and the
    // TIFF header at byte 10.
    if (tiff.startsWith(QByteArrayView("Exif\0\0", 6)))
        tiff = tiff.sliced(6);
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte *>(tiff.data()), uint32_t(tiff.size()));
    return exif;
}

// What addImageIOForURL needs when Qt cannot read the file. Everything else Exiv2 finds goes
// straight into the shared properties map.
struct Exiv2Values {
    QString mimeType;
    QSize pixelSize;
};

// Adds what Exiv2 reads; none when it does not know the file.
std::optional<Exiv2Values> addExiv2Properties(const QString &path, QVariantMap &properties)
{
    quietenImageLibrariesOnce();
    try {
        // The false keeps Exiv2 from using its network access for the path. release() hands the
        // image from Exiv2's own smart pointer to the unique_ptr, which then deletes it on return
        // or exception. A file of unknown type makes open() throw.
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString(), false).release());
        // Exiv2 also knows video containers; their parsers are left to the
        // bounded audio/video reader (one of them hangs on a damaged MP4).
        if (!image || !QString::fromStdString(image->mimeType()).startsWith(QLatin1String("image/")))
            return std::nullopt;
        // The BMFF reader calls every ISO media file "image/generic" until it
        // has read it; only the brands of pictures are read.
        if (image->mimeType() == "image/generic" && !isPictureBrand(path))
            return std::nullopt;
        // Must come after both checks above, since this is where the file is really parsed.
        image->readMetadata();
        // The type is asked for again because reading may have replaced "image/generic" with the
        // real one, on which the HEIF test below depends.
        const QString mimeType = QString::fromStdString(image->mimeType());
        // libheif is a second try for HEIF and AVIF only; tags that Exiv2 found itself are kept.
        const Exiv2::ExifData exif = image->exifData().empty() && isHeifPicture(image->mimeType())
            ? heifExif(path)
            : image->exifData();
        insertResolution(properties, exif);
        insertTiffLayout(properties, exif);
        insertText(properties, ZPImageProperty::profileName, profileNameOf(*image));
        insertNumber(properties, ZPImageProperty::orientation, exifNumber(exif, "Exif.Image.Orientation"));
        // The three dictionaries are stored even when they are empty, so a file without tags still
        // has them.
        properties.insert(ZPImageProperty::tiffDictionary, tiffDictionary(exif));
        properties.insert(ZPImageProperty::exifDictionary, exifDictionary(exif));
        properties.insert(ZPImageProperty::gpsDictionary, gpsDictionary(exif));
        return Exiv2Values{mimeType, QSize(image->pixelWidth(), image->pixelHeight())};
    } catch (const std::exception &) {
        // An exception may come midway. What was stored before it stays in the map, and a picture
        // Qt can read is still shown with those values.
        return std::nullopt;
    }
}

// Only layouts with a single grey or alpha channel count as grey; all others, indexed pictures
// included, are reported as RGB.
std::optional<QString> colorModelOfFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
        return std::nullopt;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8:
        return QStringLiteral("Gray");
    default:
        return QStringLiteral("RGB");
    }
}

// Counts bits per channel, not per pixel: a 64-bit RGBA layout gives 16 and a 30-bit RGB layout
// gives 10.
std::optional<double> depthOfFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
        return std::nullopt;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
        return 16;
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
        return 10;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return 32;
    default:
        return 8;
    }
}

// A default QSize is -1 by -1 and not valid, so an unknown size stores nothing. Zero passes here
// and is stopped in addTopLevel.
void insertPixelSize(QVariantMap &properties, const QSize &size)
{
    if (!size.isValid())
        return;
    properties.insert(ZPImageProperty::pixelWidth, size.width());
    properties.insert(ZPImageProperty::pixelHeight, size.height());
}

// The MIME type of the content; the reader's format name when the database
// does not know it as an image.
QString formatName(const QString &path, const QByteArray &readerFormat)
{
    // Matching by content alone ignores the file name, so a PNG named .jpg is still reported as
    // image/png.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    if (type.isValid() && type.name().startsWith(QLatin1String("image/")))
        return type.name();
    return QStringLiteral("image/") + QString::fromLatin1(readerFormat);
}

std::optional<double> numberIn(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || value.metaType().id() == QMetaType::QString || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Whole numbers of tags; values no long can hold count as none.
std::optional<long> wholeIn(const QVariantMap &dictionary, const QString &key)
{
    const std::optional<double> number = numberIn(dictionary, key);
    // The range is tested before the cast, which then cuts off any fraction: 8.9 becomes 8.
    if (!number || std::fabs(*number) > kLargestWholeTag)
        return std::nullopt;
    return long(*number);
}

void addTopLevel(const QVariantMap &properties, ZPMediaMetadata::Map &map)
{
    const std::optional<long> width = wholeIn(properties, ZPImageProperty::pixelWidth);
    const std::optional<long> height = wholeIn(properties, ZPImageProperty::pixelHeight);
    // Both sides must be at least one pixel; a single known side is not shown.
    if (width && height && *width >= 1 && *height >= 1)
        ZPMediaMetadata::set(map, QStringLiteral("Dimensions"), QStringLiteral("%1 \u00d7 %2").arg(*width).arg(*height));
    // Zero stands for a missing axis, which formatDPI then leaves out, so a file with only one
    // resolution tag still gets a value.
    ZPMediaMetadata::set(map, QStringLiteral("Resolution"),
                         ZPMediaMetadata::formatDPI(numberIn(properties, ZPImageProperty::dpiWidth).value_or(0),
                                                    numberIn(properties, ZPImageProperty::dpiHeight).value_or(0)));
    if (const std::optional<QString> model = ZPMediaMetadata::stringFrom(properties.value(ZPImageProperty::colorModel)))
        ZPMediaMetadata::set(map, QStringLiteral("Color space"), ZPMediaMetadata::colorName(*model));
    ZPMediaMetadata::set(map, QStringLiteral("Color profile"),
                         ZPMediaMetadata::stringFrom(properties.value(ZPImageProperty::profileName)));
    const std::optional<long> depth = wholeIn(properties, ZPImageProperty::depth);
    if (depth && *depth > 0)
        ZPMediaMetadata::set(map, QStringLiteral("Bit depth"), QStringLiteral("%1-bit").arg(*depth));
    if (const std::optional<long> orientation = wholeIn(properties, ZPImageProperty::orientation))
        ZPMediaMetadata::set(map, QStringLiteral("Orientation"), ZPMediaMetadata::orientationName(*orientation));
}

// Has to run before addCaptureDates, since both write "Content created" and the date of the
// capture is to win.
void addTiff(const QVariantMap &tiff, ZPMediaMetadata::Map &map)
{
    ZPMediaMetadata::set(map, QStringLiteral("Device make"), ZPMediaMetadata::stringFrom(tiff.value(ZPImageProperty::make)));
    ZPMediaMetadata::set(map, QStringLiteral("Device model"), ZPMediaMetadata::stringFrom(tiff.value(ZPImageProperty::model)));
    ZPMediaMetadata::set(map, QStringLiteral("Software"), ZPMediaMetadata::stringFrom(tiff.value(ZPImageProperty::software)));
    ZPMediaMetadata::set(map, QStringLiteral("Artist"), ZPMediaMetadata::stringFrom(tiff.value(ZPImageProperty::artist)));
    const QString date = ZPMediaMetadata::stringFrom(tiff.value(ZPImageProperty::dateTime)).value_or(QString());
    if (!date.isEmpty())
        ZPMediaMetadata::set(map, QStringLiteral("Content created"), ZPMediaMetadata::parseEXIFDate(date));
}

// The formatter is passed as a function pointer and is called only when the key holds a finite
// number. It does its own range check, so a zero exposure time reaches it and comes back as none.
void setFormatted(ZPMediaMetadata::Map &map, const QString &label, const QVariantMap &dictionary, const QString &key,
                  std::optional<QString> (*format)(double))
{
    if (const std::optional<double> number = numberIn(dictionary, key))
        ZPMediaMetadata::set(map, label, format(*number));
}

// The counterpart for codes: the value is cut to a whole number before the lookup.
void setNamed(ZPMediaMetadata::Map &map, const QString &label, const QVariantMap &dictionary, const QString &key,
              std::optional<QString> (*name)(long))
{
    if (const std::optional<long> number = wholeIn(dictionary, key))
        ZPMediaMetadata::set(map, label, name(*number));
}

// The capture date replaces a date the TIFF values gave.
void addCaptureDates(const QVariantMap &exif, ZPMediaMetadata::Map &map)
{
    const QString original = ZPMediaMetadata::stringFrom(exif.value(ZPImageProperty::dateTimeOriginal)).value_or(QString());
    const std::optional<QString> captured = ZPMediaMetadata::parseEXIFDate(original);
    // A tag of nothing but spaces comes back from parseEXIFDate unchanged. Testing the trimmed
    // text keeps it from replacing a good date from the TIFF values.
    if (captured && !captured->trimmed().isEmpty())
        map.insert(QStringLiteral("Content created"), captured->trimmed());
    const QString digitized = ZPMediaMetadata::stringFrom(exif.value(ZPImageProperty::dateTimeDigitized)).value_or(QString());
    ZPMediaMetadata::set(map, QStringLiteral("Date digitized"), ZPMediaMetadata::parseEXIFDate(digitized));
}

void addCameraSettings(const QVariantMap &exif, ZPMediaMetadata::Map &map)
{
    setFormatted(map, QStringLiteral("Exposure time"), exif, ZPImageProperty::exposureTime, ZPMediaMetadata::formatExposure);
    setFormatted(map, QStringLiteral("Aperture"), exif, ZPImageProperty::fNumber, ZPMediaMetadata::formatAperture);
    // Passed on as it is stored, because formatISO accepts the list that exifDictionary builds,
    // which numberIn would refuse.
    ZPMediaMetadata::set(map, QStringLiteral("ISO Speed"), ZPMediaMetadata::formatISO(exif.value(ZPImageProperty::isoSpeedRatings)));
    setFormatted(map, QStringLiteral("Focal length"), exif, ZPImageProperty::focalLength, ZPMediaMetadata::formatFocal);
    setFormatted(map, QStringLiteral("35mm equivalent"), exif, ZPImageProperty::focalLengthIn35mmFilm, ZPMediaMetadata::formatFocal);
    ZPMediaMetadata::set(map, QStringLiteral("Lens"), ZPMediaMetadata::stringFrom(exif.value(ZPImageProperty::lensModel)));
    ZPMediaMetadata::set(map, QStringLiteral("Lens make"), ZPMediaMetadata::stringFrom(exif.value(ZPImageProperty::lensMake)));
    setNamed(map, QStringLiteral("Flash"), exif, ZPImageProperty::flash, ZPMediaMetadata::flashName);
    // Zero is automatic; any other code is shown as manual.
    if (const std::optional<long> balance = wholeIn(exif, ZPImageProperty::whiteBalance))
        ZPMediaMetadata::set(map, QStringLiteral("White balance"), *balance == 0 ? QStringLiteral("Auto") : QStringLiteral("Manual"));
    setNamed(map, QStringLiteral("Exposure program"), exif, ZPImageProperty::exposureProgram, ZPMediaMetadata::exposureProgramName);
    setNamed(map, QStringLiteral("Metering mode"), exif, ZPImageProperty::meteringMode, ZPMediaMetadata::meteringName);
    // The sign is always written: 0.333 gives "+0.3 EV" and -1 gives "-1.0 EV". Zero is a valid
    // setting and is shown as "+0.0 EV".
    if (const std::optional<double> bias = numberIn(exif, ZPImageProperty::exposureBiasValue))
        ZPMediaMetadata::set(map, QStringLiteral("Exposure bias"), QString::asprintf("%+.1f EV", *bias));
    const std::optional<double> zoom = numberIn(exif, ZPImageProperty::digitalZoomRatio);
    // EXIF uses a ratio of zero for "digital zoom not used", so only values above it are shown: 2
    // gives "2.0×".
    if (zoom && *zoom > 0)
        ZPMediaMetadata::set(map, QStringLiteral("Digital zoom"), QString::number(*zoom, 'f', 1) + QStringLiteral("\u00d7"));
}

} // namespace

// Asks Qt first and Exiv2 second, both filling one properties map, and then has addImageProperties
// turn that map into labelled texts. The order matters, as layout tags read by Exiv2 replace what
// Qt reported. When neither knows the file, the result map is left untouched.
void ZPMediaMetadata::addImageIOForURL(const QUrl &url, Map &map)
{
    // Comes before the reader is used, because Qt's TIFF reader may already write warnings while
    // it looks at the header.
    quietenImageLibrariesOnce();
    const QString path = url.toLocalFile();
    QVariantMap properties;
    QImageReader reader(path);
    // The content picks the image handler, so a file with the wrong extension is still read.
    reader.setDecideFormatFromContent(true);
    const bool isReadable = reader.canRead();
    const QSize size = isReadable ? reader.size() : QSize();
    // The pixel layout is asked for only once the header has been read: some
    // image handlers answer with an unset value for a header they could not read.
    if (size.isValid()) {
        insertPixelSize(properties, size);
        const QImage::Format format = reader.imageFormat();
        insertText(properties, ZPImageProperty::colorModel, colorModelOfFormat(format));
        insertNumber(properties, ZPImageProperty::depth, depthOfFormat(format));
    }
    const std::optional<Exiv2Values> exiv2 = addExiv2Properties(path, properties);
    // One reader is enough: Qt may lack a handler for a raw format that Exiv2 knows, and Exiv2 may
    // not know a format that Qt reads.
    if (!isReadable && !exiv2)
        return;
    if (isReadable) {
        set(map, QStringLiteral("Format"), formatName(path, reader.format()));
    } else {
        set(map, QStringLiteral("Format"), exiv2->mimeType);
        // The size from Exiv2 is used only when Qt could not read the file; otherwise Qt's own
        // answer stands.
        insertPixelSize(properties, exiv2->pixelSize);
    }
    addImageProperties(properties, map);
}

// Works on the property map alone, without touching a file. Anything that is not a map is ignored,
// as is a nested dictionary of another type.
void ZPMediaMetadata::addImageProperties(const QVariant &properties, Map &map)
{
    if (properties.metaType().id() != QMetaType::QVariantMap)
        return;
    const QVariantMap dictionary = properties.toMap();
    addTopLevel(dictionary, map);
    const QVariant tiff = dictionary.value(ZPImageProperty::tiffDictionary);
    if (tiff.metaType().id() == QMetaType::QVariantMap)
        addTiff(tiff.toMap(), map);
    const QVariant exif = dictionary.value(ZPImageProperty::exifDictionary);
    // The dates come after addTiff has run, so that the capture date can replace the general one.
    if (exif.metaType().id() == QMetaType::QVariantMap) {
        addCaptureDates(exif.toMap(), map);
        addCameraSettings(exif.toMap(), map);
    }
    set(map, QStringLiteral("GPS"), gpsFrom(dictionary.value(ZPImageProperty::gpsDictionary)));
}
