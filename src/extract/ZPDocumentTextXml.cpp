/*
 * Extracts text from office XML by plain string search, without an XML parser.
 * officeXMLTextFromURL unpacks one ZIP entry and decodes it, and plainTextFromOfficeXML cuts it
 * into paragraphs at the closing tag. Each piece then has its tags removed and after that its
 * references decoded, an order that must hold so that escaped brackets are not mistaken for
 * markup.
 */
#include "extract/ZPDocumentText.h"

#include <QStringDecoder>

#include <array>

namespace {

// Both members are views that own nothing; they point at string literals, which last as long as
// the program.
struct XmlReference {
    QLatin1StringView text;
    QStringView replacement;
};

const std::array<XmlReference, 7> &xmlReferences()
{
    // "&#13;" maps to nothing, so an escaped carriage return followed by "&#10;" yields a single
    // "\n".
    static const std::array<XmlReference, 7> references = {{
        {QLatin1StringView("&amp;"), u"&"},  {QLatin1StringView("&lt;"), u"<"},
        {QLatin1StringView("&gt;"), u">"},   {QLatin1StringView("&quot;"), u"\""},
        {QLatin1StringView("&apos;"), u"'"}, {QLatin1StringView("&#10;"), u"\n"},
        {QLatin1StringView("&#13;"), u""},
    }};
    return references;
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

// Looks only at the start of the text. The returned length is that of the reference, not of its
// replacement: "&#13;" gives 5 with an empty replacement. Zero means no match and leaves
// *replacement untouched.
qsizetype ZPDocumentText::xmlReferenceLength(QStringView text, QStringView *replacement)
{
    for (const XmlReference &reference : xmlReferences()) {
        if (text.startsWith(reference.text)) {
            *replacement = reference.replacement;
            return reference.text.size();
        }
    }
    return 0;
}

// A single flag tracks the tag, so "a<b>c</b>" gives "ac". Brackets are dropped wherever they
// stand, and text after an unclosed "<" is lost.
QString ZPDocumentText::stripXMLTags(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool isInsideTag = false;
    for (const QChar character : text) {
        if (character == u'<')
            isInsideTag = true;
        else if (character == u'>')
            isInsideTag = false;
        else if (!isInsideTag)
            result.append(character);
    }
    return result;
}

// Decodes in one pass and does not look again at what it has written. "&amp;lt;" therefore becomes
// "&lt;" and not "<": the search resumes after "&amp;" and copies "lt;" as it is.
QString ZPDocumentText::unescapeXML(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype ampersand = text.indexOf(u'&', position);
        if (ampersand < 0) {
            result += text.sliced(position);
            break;
        }
        result += text.sliced(position, ampersand - position);
        QStringView replacement;
        if (const qsizetype length = xmlReferenceLength(text.sliced(ampersand), &replacement)) {
            result += replacement;
            position = ampersand + length;
        } else {
            // An ampersand that begins no known reference is kept, and moving one character on
            // ensures that the loop ends.
            result += u'&';
            position = ampersand + 1;
        }
    }
    return result;
}

QString ZPDocumentText::concatTaggedText(QStringView fragment, QStringView tag)
{
    // The opening is left without its ">" so that a tag with attributes matches too; the ">" is
    // searched for separately below.
    const QString opening = QLatin1Char('<') + tag.toString();
    const QString closing = QLatin1String("</") + tag.toString() + QLatin1Char('>');
    QString result;
    qsizetype position = 0;
    while (position < fragment.size()) {
        const qsizetype start = fragment.indexOf(opening, position);
        if (start < 0)
            break;
        const qsizetype tagEnd = fragment.indexOf(u'>', start);
        // A tag or element cut off at the end of the fragment stops the search, and what was
        // gathered so far is returned.
        if (tagEnd < 0)
            break;
        const qsizetype contentStart = tagEnd + 1;
        const qsizetype contentEnd = fragment.indexOf(closing, contentStart);
        if (contentEnd < 0)
            break;
        result += stripXMLTags(fragment.sliced(contentStart, contentEnd - contentStart));
        position = contentEnd + closing.size();
    }
    return result;
}

std::optional<QString> ZPDocumentText::plainTextFromOfficeXML(const QString &xml, const QString &paragraphTag,
                                                              const std::optional<QString> &textTag)
{
    // Splitting at the closing tag leaves each paragraph's opening tag, and whatever precedes it,
    // in the piece; the stripping below removes the tags. Text after the last closing tag forms a
    // piece of its own.
    const QString closing = QLatin1String("</") + paragraphTag + QLatin1Char('>');
    QString result;
    for (const QStringView piece : QStringView(xml).split(closing)) {
        // With a text tag only the content of those elements counts; without one, all the text
        // between tags does.
        const QString text = textTag ? concatTaggedText(piece, *textTag) : stripXMLTags(piece);
        // Trimming comes after decoding, so an escaped line break at either end of a paragraph
        // goes as well.
        const QString paragraph = unescapeXML(text).trimmed();
        if (paragraph.isEmpty())
            continue;
        if (!result.isEmpty())
            result += u'\n';
        result += paragraph;
    }
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

std::optional<QString> ZPDocumentText::officeXMLTextFromURL(const QUrl &url, const QString &entry,
                                                            const QString &paragraphTag,
                                                            const std::optional<QString> &textTag)
{
    const std::optional<QByteArray> data = zipEntryDataFromURL(url, {entry});
    if (!data)
        return std::nullopt;
    // Latin-1 gives a character for every byte, so the fallback cannot fail, though characters
    // beyond ASCII may come out wrong.
    const QString xml = strictUtf8(*data).value_or(QString::fromLatin1(*data));
    if (xml.isEmpty())
        return std::nullopt;
    return plainTextFromOfficeXML(xml, paragraphTag, textTag);
}

std::optional<QString> ZPDocumentText::epubTextFromURL(const QUrl &url)
{
    // Drops the problem message, so a failure and a book without text look the same to the caller.
    return epubReadingFromURL(url).text;
}
