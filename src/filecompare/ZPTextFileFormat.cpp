/*
 * Reads the encoding and line-end habits from a file's bytes and applies them again when text is
 * written. detect takes a byte-order mark first and the reported encoding name second, then walks
 * the code units up to the first line end. encode reverses this: it converts the line ends in the
 * string, then turns the string into bytes.
 */
#include "filecompare/ZPTextFileFormat.h"

#include <QStringEncoder>

#include <algorithm>

namespace {

bool startsWith(QByteArrayView bytes, QByteArrayView mark)
{
    return bytes.size() >= mark.size() && bytes.first(mark.size()) == mark;
}

// The code unit at index in a text of one- or two-byte units.
char16_t unitAt(QByteArrayView bytes, qsizetype index, int unitSize, bool bigEndian)
{
    // The cast to unsigned keeps bytes from 0x80 up from turning negative and widening into a
    // wrong code unit.
    if (unitSize == 1)
        return char16_t(static_cast<unsigned char>(bytes[index]));
    const auto first = static_cast<unsigned char>(bytes[index * 2]);
    const auto second = static_cast<unsigned char>(bytes[index * 2 + 1]);
    return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
}

} // namespace

ZPTextFileFormat ZPTextFileFormat::detect(QByteArrayView bytes, const QString &encodingName)
{
    ZPTextFileFormat format;
    qsizetype skip = 0;
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        format.encoding = Encoding::Utf8WithMark;
        skip = 3;
    } else if (startsWith(bytes, "\xFE\xFF")) {
        format.encoding = Encoding::Utf16BE;
        skip = 2;
    } else if (startsWith(bytes, "\xFF\xFE")) {
        format.encoding = Encoding::Utf16LE;
        skip = 2;
    } else if (encodingName == QLatin1String("ISO-8859-1")) {
        format.encoding = Encoding::Latin1;
    }
    // The bytes FF FE 0D 00 0A 00 leave a body of two little-endian units, 0x000D and 0x000A,
    // which gives "\r\n" and a file that ends with a line end.
    const QByteArrayView body = bytes.sliced(skip);
    const bool wide = format.encoding == Encoding::Utf16BE || format.encoding == Encoding::Utf16LE;
    const int unitSize = wide ? 2 : 1;
    const bool bigEndian = format.encoding == Encoding::Utf16BE;
    // The division drops an odd last byte of a two-byte text, so unitAt does not read past the
    // end.
    const qsizetype units = body.size() / unitSize;
    // The first line end found decides for the whole file; a file without one keeps the default
    // "\n".
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = unitAt(body, i, unitSize, bigEndian);
        if (unit == u'\n') {
            format.lineEnd = QStringLiteral("\n");
            break;
        }
        if (unit == u'\r') {
            // The bound is checked before the next unit is read, so a "\r" as the last unit counts
            // as a lone one.
            const bool pair = i + 1 < units && unitAt(body, i + 1, unitSize, bigEndian) == u'\n';
            format.lineEnd = pair ? QStringLiteral("\r\n") : QStringLiteral("\r");
            break;
        }
    }
    if (units > 0) {
        const char16_t last = unitAt(body, units - 1, unitSize, bigEndian);
        format.endsWithLineEnd = last == u'\n' || last == u'\r';
    }
    return format;
}

QByteArray ZPTextFileFormat::encode(const QString &text, bool *fellBackToUtf8) const
{
    QString written = text;
    // With "\r\n" and a final line end, "a\nb" becomes "a\r\nb\r\n"; empty text stays empty and
    // gets no line end.
    if (lineEnd != QLatin1String("\n"))
        written.replace(QLatin1Char('\n'), lineEnd);
    if (endsWithLineEnd && !written.isEmpty())
        written.append(lineEnd);
    if (fellBackToUtf8)
        *fellBackToUtf8 = false;
    switch (encoding) {
    case Encoding::Utf8: return written.toUtf8();
    case Encoding::Utf8WithMark: return QByteArray("\xEF\xBB\xBF") + written.toUtf8();
    case Encoding::Latin1: {
        // Latin-1 holds code units up to 0xFF, so a single euro sign (0x20AC) sends the whole text
        // to UTF-8.
        const bool fits = std::all_of(written.cbegin(), written.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (fits)
            return written.toLatin1();
        if (fellBackToUtf8)
            *fellBackToUtf8 = true;
        return written.toUtf8();
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // WriteBom puts the mark back that detect recognises these two encodings by.
        QStringEncoder encoder(encoding == Encoding::Utf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                               QStringEncoder::Flag::WriteBom);
        return encoder.encode(written);
    }
    }
    return written.toUtf8();
}

QString ZPTextFileFormat::encodingName() const
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf8WithMark: return QStringLiteral("UTF-8");
    case Encoding::Latin1: return QStringLiteral("ISO-8859-1");
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: return QStringLiteral("UTF-16");
    }
    return QStringLiteral("UTF-8");
}
