/*
 * Turns the raw bytes of file names into QStrings and back without loss. Decoding tries the cheap
 * routes first, plain ASCII and then Qt's UTF-8 decoder checked by a round trip, and goes byte by
 * byte only when neither fits. Encoding and the readable form both have to tell an escape unit
 * from half of a surrogate pair, and they use the same test for it, so a change to that test must
 * be made in all its copies.
 */
#include "foldercompare/ZPFileName.h"

namespace {

// An escape is 0xDC00 plus the byte. Bytes below 0x80 decode as ASCII and are never escaped, so
// the range starts at 0xDC80; the byte 0xE9 becomes 0xDCE9.
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isAscii(const char *bytes, qsizetype length)
{
    for (qsizetype index = 0; index < length; ++index) {
        if (static_cast<unsigned char>(bytes[index]) >= 0x80)
            return false;
    }
    return true;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[0], and its code point; 0
// when the bytes there are not valid UTF-8 (overlong, surrogate, too large,
// cut short).
int validSequence(const unsigned char *bytes, qsizetype available, char32_t *codePoint)
{
    const unsigned char lead = bytes[0];
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards would pass U+10FFFF, so these
    // leads are refused here, as are stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2; value = lead & 0x1F; minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3; value = lead & 0x0F; minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4; value = lead & 0x07; minimum = 0x10000;
    } else {
        return 0;
    }
    if (available < length)
        return 0;
    for (int index = 1; index < length; ++index) {
        if (!isContinuation(bytes[index]))
            return 0;
        value = (value << 6) | (bytes[index] & 0x3F);
    }
    // The minimum catches overlong forms the lead byte lets through: E0 80 80 yields 0, which is
    // below 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

QString decodeEscaping(const char *bytes, qsizetype length)
{
    QString name;
    name.reserve(length);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype index = 0;
    while (index < length) {
        if (data[index] < 0x80) {
            name.append(QChar(data[index++]));
            continue;
        }
        char32_t codePoint = 0;
        const int sequence = validSequence(data + index, length - index, &codePoint);
        if (sequence == 0) {
            // Just one byte is consumed, so decoding resumes at the very next one: in C3 41 the C3
            // becomes 0xDCC3 and the 41 is still read as "A".
            name.append(QChar(char16_t(0xDC00 + data[index++])));
            continue;
        }
        name.append(QString::fromUcs4(&codePoint, 1));
        index += sequence;
    }
    return name;
}

bool hasEscape(QStringView name)
{
    for (qsizetype index = 0; index < name.size(); ++index) {
        const char16_t unit = name[index].unicode();
        // A low surrogate after a high one belongs to a real character, as in U+1F480, stored as
        // D83D DC80; only an unpaired one is an escape.
        if (unit >= kFirstEscape && unit <= kLastEscape && (index == 0 || !name[index - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

QString ZPFileName::decode(const char *bytes, qsizetype length)
{
    if (isAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    const QByteArrayView original(bytes, length);
    QString name = QString::fromUtf8(original);
    // Whatever the decoder replaced or dropped shows up as a difference here.
    if (name.toUtf8() == original)
        return name;
    return decodeEscaping(bytes, length);
}

QByteArray ZPFileName::encode(QStringView name)
{
    if (!hasEscape(name))
        return name.toUtf8();
    QByteArray bytes;
    // Three bytes for each UTF-16 unit is the worst case of UTF-8; a surrogate pair takes four
    // bytes for two units.
    bytes.reserve(name.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype index = 0; index < name.size(); ++index) {
        const char16_t unit = name[index].unicode();
        const bool escape = unit >= kFirstEscape && unit <= kLastEscape
                            && (index == 0 || !name[index - 1].isHighSurrogate());
        if (!escape)
            continue;
        // The ordinary text before the escape goes out as UTF-8, then the escape as its one raw
        // byte: 0xDCE9 - 0xDC00 = 0xE9.
        bytes.append(name.mid(runStart, index - runStart).toUtf8());
        bytes.append(char(unit - 0xDC00));
        runStart = index + 1;
    }
    bytes.append(name.mid(runStart).toUtf8());
    return bytes;
}

bool ZPFileName::hasUndecodableBytes(QStringView name)
{
    return hasEscape(name);
}

QString ZPFileName::escaped(QStringView name, bool escapeBackslash)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype index = 0; index < name.size(); ++index) {
        const char16_t unit = name[index].unicode();
        const bool undecodable = unit >= kFirstEscape && unit <= kLastEscape
                                 && (index == 0 || !name[index - 1].isHighSurrogate());
        if (undecodable)
            shown += QStringLiteral("\\x%1").arg(unit - 0xDC00, 2, 16, QLatin1Char('0'));
        else if (escapeBackslash && unit == u'\\')
            shown += QLatin1String("\\x5c");
        else
            shown += QChar(unit);
    }
    return shown;
}

QString ZPFileName::join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    // The folder "/" already ends in the separator, so "/" and "etc" give "/etc".
    const bool needsSlash = !folder.endsWith(QLatin1Char('/'));
    QString path;
    path.reserve(folder.size() + qsizetype(needsSlash) + name.size());
    path.append(folder);
    if (needsSlash)
        path.append(QLatin1Char('/'));
    path.append(name);
    return path;
}
