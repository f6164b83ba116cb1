/*
 * Turns the bytes of a plain file into text and evens out its white space. The bytes are tested
 * for being binary unless they belong to a document, then decoded by their byte-order mark, or
 * else as UTF-8, or else as ISO-8859-1. Decoding leaves line breaks as they are; a caller that
 * wants one convention passes the result on to the normalising step.
 */
#include "extract/ZPDocumentText.h"

#include "core/ZPLargePages.h"
#include "extract/ZPFileContent.h"

#include <QStringDecoder>

namespace {

// The binary test looks at no more than this many leading bytes.
constexpr qsizetype kBinaryProbeBytes = 8000;

// Decodes into a buffer sized for the worst case, so a large file is
// written once, into memory that may use large pages.
QString decodedInto(QStringDecoder &decoder, QByteArrayView bytes)
{
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    ZPLargePages::adviseForBuffer(text.constData(), size_t(text.size()) * sizeof(QChar));
    const QChar *end = decoder.appendToBuffer(text.data(), bytes);
    // The buffer was sized to an upper bound, so the surplus is cut here: a euro sign, three bytes
    // in UTF-8, leaves one QChar.
    text.truncate(end - text.constData());
    return text;
}

std::optional<QString> decodedStrictly(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error at once, not a remainder kept for a
    // next call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decodedInto(decoder, bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodedLeniently(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decodedInto(decoder, bytes);
}

void report(QString *kind, const char *name)
{
    if (kind)
        *kind = QString::fromLatin1(name);
}

std::optional<QString> decodedBytes(QByteArrayView bytes, bool isDocument, QString *kind)
{
    const auto startsWith = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype index = 0;
        for (const unsigned char byte : mark) {
            // Where plain char is signed, 0xEF would be negative and match no mark without the
            // cast.
            if (static_cast<unsigned char>(bytes[index++]) != byte)
                return false;
        }
        return true;
    };
    if (!isDocument && ZPDocumentText::looksBinary(bytes))
        return std::nullopt;
    if (bytes.size() >= 3 && startsWith({0xEF, 0xBB, 0xBF})) {
        report(kind, "UTF-8");
        return decodedStrictly(QStringDecoder::Utf8, bytes.sliced(3));
    }
    if (startsWith({0xFE, 0xFF})) {
        report(kind, "UTF-16");
        // The mark stays in the bytes, as the decoder skips a leading one by default.
        return decodedLeniently(QStringDecoder::Utf16BE, bytes);
    }
    if (startsWith({0xFF, 0xFE})) {
        report(kind, "UTF-16");
        return decodedLeniently(QStringDecoder::Utf16LE, bytes);
    }
    if (std::optional<QString> text = decodedStrictly(QStringDecoder::Utf8, bytes)) {
        report(kind, "UTF-8");
        return text;
    }
    // Each byte is one ISO-8859-1 character, so this cannot fail. The bytes 63 61 66 E9 end here:
    // E9 opens a UTF-8 sequence that is cut short, and they read as "café".
    report(kind, "ISO-8859-1");
    return QString::fromLatin1(bytes);
}

bool isLineFeedAfterRewrite(char16_t unit)
{
    return unit == u'\n' || unit == u'\u2028' || unit == u'\u2029';
}

} // namespace

std::optional<QString> ZPDocumentText::decodedPlainFileAtURL(const QUrl &url, QString *kind)
{
    const ZPFileContent file(url);
    // The optional holds an empty string, so has_value() is true and the file counts as text,
    // unlike binary data.
    if (!file.isOpen() || file.bytes().isEmpty())
        return QString();
    return decodedPlainBytes(file.bytes(), isDocumentURL(url), kind);
}

std::optional<QString> ZPDocumentText::decodedPlainBytes(QByteArrayView bytes, bool isDocument, QString *kind)
{
    return decodedBytes(bytes, isDocument, kind);
}

bool ZPDocumentText::looksBinary(QByteArrayView bytes)
{
    // UTF-16 and UTF-32 text holds zero bytes in every line; its mark says so.
    static constexpr QByteArrayView wideMarks[] = {"\xFE\xFF", "\xFF\xFE", QByteArrayView("\0\0\xFE\xFF", 4)};
    for (const QByteArrayView mark : wideMarks) {
        if (bytes.startsWith(mark))
            return false;
    }
    // first() must not be asked for more than the view holds. A zero at offset 7999 counts, one at
    // 8000 does not.
    return bytes.first(std::min(bytes.size(), kBinaryProbeBytes)).contains('\0');
}

QString ZPDocumentText::normalizedPlainText(const QString &text)
{
    const auto needsRewrite = [](QChar character) {
        const char16_t unit = character.unicode();
        return unit == u'\r' || unit == u'\u00A0' || unit == u'\u2028' || unit == u'\u2029';
    };
    // Text with nothing to rewrite is returned as it is, sharing its data.
    if (std::none_of(text.cbegin(), text.cend(), needsRewrite))
        return text;

    QString result;
    result.reserve(text.size());
    const qsizetype length = text.size();
    for (qsizetype index = 0; index < length; ++index) {
        const char16_t unit = text[index].unicode();
        switch (unit) {
        case u'\u00A0': result.append(QLatin1Char(' ')); break;
        case u'\u2028':
        case u'\u2029': result.append(QLatin1Char('\n')); break;
        case u'\r':
            // Separators become "\n" before "\r\n" is folded, so a carriage
            // return before any of the three makes one line break.
            result.append(QLatin1Char('\n'));
            // In "a\r\nb" the carriage return has already given the line break, so the "\n" is
            // skipped and "a\nb" results; "\r\r" still gives two breaks.
            if (index + 1 < length && isLineFeedAfterRewrite(text[index + 1].unicode()))
                ++index;
            break;
        default: result.append(QChar(unit)); break;
        }
    }
    return result;
}
