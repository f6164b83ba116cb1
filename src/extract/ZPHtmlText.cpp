/*
 * Turns HTML into readable plain text, without building a document tree. plainTextFromHTML() sends
 * the page through a fixed chain of passes that remove comments and unseen elements, turn breaks
 * and blocks into line feeds, strip the remaining tags, resolve character references and limit
 * blank lines. Each pass takes a string and returns a new one, or its input when nothing matched,
 * and no state is shared between them. Two further entry points deal with bytes: one decodes a
 * page in the character set it declares, the other takes the main page out of a web archive and
 * feeds it to the same chain.
 */
#include "extract/ZPHtmlText.h"

#include "extract/ZPDocumentText.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <plist/plist.h>

#include <array>
#include <limits>
#include <memory>

namespace {

// The largest code point Unicode defines.
constexpr quint32 kMaxCodePoint = 0x10FFFF;
// How far into a page its character set declaration is looked for.
constexpr qsizetype kCharsetProbeBytes = 4096;
// libplist takes a 32-bit length; larger files are not web archives we read.
constexpr qsizetype kMaxWebArchiveBytes = std::numeric_limits<uint32_t>::max();

// Elements removed together with their content. Stripping only their tags would leave scripts and
// style rules standing in the text.
const QStringList &droppedElements()
{
    static const QStringList names = {QStringLiteral("script"), QStringLiteral("style"),
                                      QStringLiteral("noscript"), QStringLiteral("svg"),
                                      QStringLiteral("template"), QStringLiteral("iframe")};
    return names;
}

const QStringList &lineBreakElements()
{
    static const QStringList names = {QStringLiteral("br"), QStringLiteral("hr")};
    return names;
}

const QStringList &blockElements()
{
    static const QStringList names = {
        QStringLiteral("p"),       QStringLiteral("div"),     QStringLiteral("tr"),     QStringLiteral("li"),
        QStringLiteral("h1"),      QStringLiteral("h2"),      QStringLiteral("h3"),     QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),      QStringLiteral("blockquote"),
        QStringLiteral("pre"),     QStringLiteral("section"), QStringLiteral("article"),
        QStringLiteral("header"),  QStringLiteral("footer"),  QStringLiteral("nav"),    QStringLiteral("table"),
        QStringLiteral("thead"),   QStringLiteral("tbody"),   QStringLiteral("tfoot"),  QStringLiteral("ul"),
        QStringLiteral("ol"),      QStringLiteral("dl"),      QStringLiteral("dt"),     QStringLiteral("dd"),
        QStringLiteral("td"),      QStringLiteral("th"),      QStringLiteral("figure"), QStringLiteral("figcaption"),
        QStringLiteral("address"), QStringLiteral("main"),    QStringLiteral("aside")};
    return names;
}

struct NamedReference {
    QLatin1StringView name;  // without "&" and ";", lower case
    char16_t character;
};

// The stated size must equal the number of entries: a spare one would have an empty name, and
// namedReference() would then match "&;". The order is free, since a match needs the whole name
// followed by ";".
constexpr std::array<NamedReference, 15> kNamedReferences = {{
    {QLatin1StringView("bull"), u'\u2022'},  {QLatin1StringView("copy"), u'\u00A9'},
    {QLatin1StringView("emsp"), u' '},       {QLatin1StringView("ensp"), u' '},
    {QLatin1StringView("hellip"), u'\u2026'}, {QLatin1StringView("ldquo"), u'\u201C'},
    {QLatin1StringView("lsquo"), u'\u2018'}, {QLatin1StringView("mdash"), u'\u2014'},
    {QLatin1StringView("middot"), u'\u00B7'}, {QLatin1StringView("nbsp"), u' '},
    {QLatin1StringView("ndash"), u'\u2013'}, {QLatin1StringView("rdquo"), u'\u201D'},
    {QLatin1StringView("reg"), u'\u00AE'},   {QLatin1StringView("rsquo"), u'\u2019'},
    {QLatin1StringView("trade"), u'\u2122'},
}};

// A word character in the sense of a regular expression's \b.
bool isWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character.isMark() || character == u'_';
}

qsizetype wordEnd(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && isWordCharacter(text[end]))
        ++end;
    return end;
}

bool isAsciiHexDigit(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

// The end of a closing tag "</name" + white space + ">" at position, or -1.
qsizetype closingTagEnd(QStringView text, qsizetype position, QStringView name)
{
    // The 2 skips "</". The size is tested before the slice is taken, because slicing past the end
    // is not allowed. "</script >" is accepted, while "</scripts>" fails at the "s", which is
    // neither white space nor ">".
    qsizetype index = position + 2 + name.size();
    if (index > text.size() || text.sliced(position + 2, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return -1;
    while (index < text.size() && text[index].isSpace())
        ++index;
    return index < text.size() && text[index] == u'>' ? index + 1 : -1;
}

struct Range {
    qsizetype start = -1;
    qsizetype end = -1;
};

// The first closing tag of name at or after from.
Range findClosingTag(QStringView text, qsizetype from, QStringView name)
{
    for (qsizetype position = text.indexOf(u"</", from); position >= 0;
         position = text.indexOf(u"</", position + 2)) {
        const qsizetype end = closingTagEnd(text, position, name);
        if (end >= 0)
            return {position, end};
    }
    return {};
}

struct NumericReference {
    qsizetype length = 0;  // 0: no numeric reference here
    QString replacement;
};

// Reads digits that the caller has already checked, and returns saturation instead of overflowing.
// The test comes before the multiplication: with base 16 and a limit of 0xFFFFFFFF, the ninth
// digit of "100000000" finds value at 0x10000000, above 0x0FFFFFFF, and the limit is returned.
quint64 parsedDigits(QStringView digits, int base, quint64 saturation)
{
    quint64 value = 0;
    for (const QChar digit : digits) {
        const char16_t unit = digit.toLower().unicode();
        const quint64 digitValue = unit <= u'9' ? quint64(unit - u'0') : quint64(unit - u'a' + 10);
        if (value > (saturation - digitValue) / quint64(base))
            return saturation;
        value = value * quint64(base) + digitValue;
    }
    return value;
}

// A reference "&#x...;" or "&#...;" starting at position (the "&").
NumericReference numericReference(QStringView text, qsizetype position)
{
    qsizetype index = position + 2;
    if (index >= text.size() || text[position + 1] != u'#')
        return {};
    const bool isHex = text[index] == u'x' || text[index] == u'X';
    if (isHex)
        ++index;
    const qsizetype digitsStart = index;
    while (index < text.size() && (isHex ? isAsciiHexDigit(text[index]) : (text[index] >= u'0' && text[index] <= u'9')))
        ++index;
    if (index == digitsStart || index >= text.size() || text[index] != u';')
        return {};
    // For "&#x41;" at position 0 the digits start at 3 and the ";" is at 5, so the length is 6 and
    // the value 65, which is "A".
    const qsizetype length = index + 1 - position;
    const QStringView digits = text.sliced(digitsStart, index - digitsStart);
    const quint64 value = isHex ? parsedDigits(digits, 16, std::numeric_limits<quint32>::max())
                                : parsedDigits(digits, 10, std::numeric_limits<quint64>::max());
    // Zero and decimal values above the last code point stay in the text as written. A hexadecimal
    // value that is too large goes on, capped so that the cast to 32 bits cannot wrap round to a
    // valid character, and is replaced by an empty string.
    const bool keptAsIs = value == 0 || (!isHex && value > kMaxCodePoint);
    if (keptAsIs)
        return {length, text.sliced(position, length).toString()};
    return {length, ZPHtmlText::stringFromUnicodeCodePoint(quint32(value))};
}

// The length of the named reference at position and its character, or 0.
qsizetype namedReference(QStringView text, qsizetype position, QChar *character)
{
    for (const NamedReference &reference : kNamedReferences) {
        // The 2 counts "&" and ";", so "&nbsp;" has length 6 and its ";" is looked for at offset
        // 5. That test also rules out most names before any text is compared.
        const qsizetype length = reference.name.size() + 2;
        if (position + length > text.size() || text[position + length - 1] != u';')
            continue;
        if (text.sliced(position + 1, reference.name.size()).compare(reference.name, Qt::CaseInsensitive) == 0) {
            *character = QChar(reference.character);
            return length;
        }
    }
    return 0;
}

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};

} // namespace

// The order of the passes matters. Comments go first, so that tags inside them are not taken for
// real ones, and unseen elements go while their tags still mark where they end. Line feeds are put
// in before the remaining tags are stripped. References are resolved only after that, so
// "&lt;b&gt;" ends as the visible text "<b>" rather than being stripped as a tag.
// "<p>a</p><p>b</p>" becomes "\na\n\nb\n" and, trimmed, "a\n\nb".
QString ZPHtmlText::plainTextFromHTML(const QString &html)
{
    if (html.isEmpty())
        return QString();
    QString text = removingComments(html);
    for (const QString &name : droppedElements())
        text = removingElement(text, name);
    text = replacingTags(text, lineBreakElements(), false, u"\n");
    text = replacingTags(text, blockElements(), true, u"\n");
    text = ZPDocumentText::stripXMLTags(text);
    text = unescapeHTMLEntities(text);
    text = collapsingBlankLines(text);
    return text.trimmed();
}

QString ZPHtmlText::removingComments(const QString &html)
{
    QString result;
    qsizetype copiedUpTo = 0;
    // The search resumes behind the last closed comment, so a "<!--" inside a comment does not
    // start another. A comment that is never closed stays in the text with all that follows it.
    for (qsizetype start = html.indexOf(u"<!--"); start >= 0; start = html.indexOf(u"<!--", copiedUpTo)) {
        const qsizetype close = html.indexOf(u"-->", start + 4);
        if (close < 0)
            break;  // no later comment can close either
        result += QStringView(html).sliced(copiedUpTo, start - copiedUpTo);
        copiedUpTo = close + 3;
    }
    if (copiedUpTo == 0)
        return html;
    result += QStringView(html).sliced(copiedUpTo);
    return result;
}

QString ZPHtmlText::removingElement(const QString &html, QStringView name)
{
    // Same matches as "<name\b[^>]*>.*?</name\s*>|<name\b[^>]*/>" (case-insensitive),
    // found in one forward pass: once no closing tag follows a position, none
    // follows any later one, and once no ">" follows, nothing more can match.
    const QStringView text(html);
    // The ">" that ends a tag is remembered: every opening tag before it ends
    // there too, so runs of unfinished tags are not searched again.
    QString result;
    qsizetype copiedUpTo = 0;
    bool closingTagsExhausted = false;
    qsizetype nextTagEnd = -1;
    qsizetype position = text.indexOf(u'<');
    while (position >= 0) {
        const qsizetype nameEnd = position + 1 + name.size();
        // The character after the name must not be a word character, so "<styles>" is not taken
        // for "<style". The end of the text counts as a boundary too.
        const bool opensElement = nameEnd <= text.size()
                                  && text.sliced(position + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0
                                  && (nameEnd == text.size() || !isWordCharacter(text[nameEnd]));
        qsizetype matchEnd = -1;
        if (opensElement) {
            if (nextTagEnd < nameEnd)
                nextTagEnd = text.indexOf(u'>', nameEnd);
            const qsizetype tagEnd = nextTagEnd;
            if (tagEnd < 0)
                break;
            const Range closing = closingTagsExhausted ? Range{} : findClosingTag(text, tagEnd + 1, name);
            closingTagsExhausted = closing.start < 0;
            if (closing.start >= 0)
                matchEnd = closing.end;
            else if (tagEnd > nameEnd && text[tagEnd - 1] == u'/')
                matchEnd = tagEnd + 1;
        }
        // An opening tag with neither ending stays, and the search moves to the next "<" without
        // copying; the text passed over is added with the next match or by the final slice.
        if (matchEnd < 0) {
            position = text.indexOf(u'<', position + 1);
            continue;
        }
        result += text.sliced(copiedUpTo, position - copiedUpTo);
        copiedUpTo = matchEnd;
        position = text.indexOf(u'<', matchEnd);
    }
    if (copiedUpTo == 0)
        return html;
    result += text.sliced(copiedUpTo);
    return result;
}

QString ZPHtmlText::replacingTags(const QString &html, const QStringList &names, bool closingToo,
                                  QStringView replacement)
{
    // Same matches as "</?(names)\b[^>]*>" (or "<(names)\b[^>]*/?>"), case-insensitive.
    const QStringView text(html);
    QString result;
    qsizetype copiedUpTo = 0;
    qsizetype position = text.indexOf(u'<');
    while (position >= 0) {
        qsizetype nameStart = position + 1;
        if (closingToo && nameStart < text.size() && text[nameStart] == u'/')
            ++nameStart;
        // The whole word is compared, so "<thead>" is not taken for "th". When closing tags are
        // not wanted, the "/" of "</br>" leaves an empty word, which is in no list.
        const QStringView word = text.sliced(nameStart, wordEnd(text, nameStart) - nameStart);
        const bool isNamed = std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
            return word.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!isNamed) {
            position = text.indexOf(u'<', position + 1);
            continue;
        }
        const qsizetype tagEnd = text.indexOf(u'>', nameStart + word.size());
        if (tagEnd < 0)
            break;
        // In "a<br/>b" the tag runs from 1 to 5: "a" is copied, the replacement is added and
        // copying resumes at 6, giving "a\nb".
        result += text.sliced(copiedUpTo, position - copiedUpTo);
        result += replacement;
        copiedUpTo = tagEnd + 1;
        position = text.indexOf(u'<', copiedUpTo);
    }
    if (copiedUpTo == 0)
        return html;
    result += text.sliced(copiedUpTo);
    return result;
}

// Keeps at most two line feeds in a row, which is one blank line: "a\n\n\n\nb" becomes "a\n\nb".
// Any other character, even a space, starts the count again.
QString ZPHtmlText::collapsingBlankLines(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype run = 0;
    for (const QChar character : text) {
        run = character == u'\n' ? run + 1 : 0;
        if (run <= 2)
            result.append(character);
    }
    return result;
}

// Resolves references in one pass from left to right, trying the XML ones first, then the named,
// then the numeric. A replacement goes straight to the result and is not read again, so "&#38;lt;"
// gives the text "&lt;" and not "<".
QString ZPHtmlText::unescapeHTMLEntities(const QString &text)
{
    const QStringView view(text);
    if (!view.contains(u'&'))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    while (position < view.size()) {
        const qsizetype ampersand = view.indexOf(u'&', position);
        if (ampersand < 0) {
            result += view.sliced(position);
            break;
        }
        result += view.sliced(position, ampersand - position);
        position = ampersand;
        QStringView xmlReplacement;
        if (const qsizetype length = ZPDocumentText::xmlReferenceLength(view.sliced(ampersand), &xmlReplacement)) {
            result += xmlReplacement;
            position += length;
            continue;
        }
        QChar named;
        if (const qsizetype length = namedReference(view, ampersand, &named)) {
            result += named;
            position += length;
            continue;
        }
        const NumericReference numeric = numericReference(view, ampersand);
        if (numeric.length > 0) {
            result += numeric.replacement;
            position += numeric.length;
            continue;
        }
        // An "&" that starts no known reference is ordinary text, as in "R&D". Stepping over it by
        // one keeps the loop moving.
        result += u'&';
        ++position;
    }
    return result;
}

// Gives an empty string for zero, for surrogates, which are no characters by themselves, and for
// values beyond Unicode. A code point above 0xFFFF becomes two UTF-16 units.
QString ZPHtmlText::stringFromUnicodeCodePoint(quint32 codePoint)
{
    if (codePoint == 0 || codePoint > kMaxCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return QString();
    const char32_t character = codePoint;
    return QString::fromUcs4(&character, 1);
}

// Returns a value only when the page names a character set other than UTF-8 that Qt can decode. A
// byte order mark outranks the declaration, so a page that starts with one gives none, as does a
// missing or unknown name; the caller has to decode those pages itself.
std::optional<QString> ZPHtmlText::decodedInDeclaredCharset(QByteArrayView page)
{
    static const QByteArrayView marks[] = {"\xEF\xBB\xBF", "\xFE\xFF", "\xFF\xFE"};
    if (std::any_of(std::begin(marks), std::end(marks), [&](QByteArrayView mark) { return page.startsWith(mark); }))
        return std::nullopt;
    // Browsers look for the declaration in the first 1,024 bytes; pages with a
    // long head are given a little more.
    const QString head = QString::fromLatin1(page.first(std::min<qsizetype>(page.size(), kCharsetProbeBytes)));
    // Matches both <meta charset="x"> and the older form with "charset=x" inside the content
    // attribute. Excluding ">" keeps the match within one tag.
    static const QRegularExpression declaration(
        QStringLiteral("<meta[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = declaration.match(head);
    if (!match.hasMatch())
        return std::nullopt;
    const QString charset = match.captured(1).toLower();
    if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8"))
        return std::nullopt;
    QStringDecoder decoder(charset.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    return decoder.decode(page);
}

std::optional<QString> ZPHtmlText::textFromWebArchiveData(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxWebArchiveBytes)
        return std::nullopt;
    plist_t parsed = nullptr;
    // On a parse failure parsed stays null, which the test of root catches. The size test above
    // keeps the cast to 32 bits from cutting the length short.
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &parsed);
    const std::unique_ptr<void, PlistDeleter> root(parsed);
    if (!root || plist_get_node_type(parsed) != PLIST_DICT)
        return std::nullopt;
    // Items looked up in a dictionary still belong to it, so only root is freed. It has to outlive
    // page, whose bytes lie inside the tree.
    plist_t mainResource = plist_dict_get_item(parsed, "WebMainResource");
    if (!mainResource || plist_get_node_type(mainResource) != PLIST_DICT)
        return std::nullopt;
    plist_t resourceData = plist_dict_get_item(mainResource, "WebResourceData");
    if (!resourceData || plist_get_node_type(resourceData) != PLIST_DATA)
        return std::nullopt;
    uint64_t length = 0;
    const char *data = plist_get_data_ptr(resourceData, &length);
    const QByteArrayView page(data, qsizetype(length));
    // Stateless makes a sequence cut off at the end count as an error as well. After any error the
    // whole page is decoded again as Latin-1, which accepts every byte.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString html = decoder.decode(page);
    if (decoder.hasError())
        html = QString::fromLatin1(page);
    return plainTextFromHTML(html);
}
