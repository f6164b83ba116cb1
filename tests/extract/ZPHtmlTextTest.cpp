/*
 * Checks the conversion of HTML and web archives to plain text. Fixed tables pin down the whole
 * conversion and the decoding of entities, and a random test compares each hand-written scan with
 * the regular expression that defines its result. The last tests go through files, covering the
 * archive's embedded page, the fallback when there is none, and the character set a page declares.
 */
#include "extract/ZPDocumentText.h"
#include "extract/ZPHtmlText.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Both strings are UTF-16 literals, so the expected characters do not depend on a byte encoding.
struct HtmlCase {
    const char *name;
    const char16_t *html;
    const char16_t *text;
};

class ZPHtmlTextCases : public ::testing::TestWithParam<HtmlCase> {};

// The rewrites as regular expressions: the reference the linear scans must equal.
QString rewrittenByExpression(QString text, const QString &pattern, const QString &replacement)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption
                                                     | QRegularExpression::DotMatchesEverythingOption
                                                     | QRegularExpression::UseUnicodePropertiesOption);
    return text.replace(expression, replacement);
}


QString randomMarkup(QRandomGenerator &random)
{
    static const QStringList pieces = {
        QStringLiteral("<"),        QStringLiteral(">"),       QStringLiteral("/"),     QStringLiteral("<!--"),
        QStringLiteral("-->"),      QStringLiteral("script"),  QStringLiteral("SCRIPT"), QStringLiteral("</script"),
        QStringLiteral("<script"),  QStringLiteral("style"),   QStringLiteral("p"),     QStringLiteral("br"),
        QStringLiteral("Hr"),       QStringLiteral("div"),     QStringLiteral(" "),     QStringLiteral("\n"),
        QStringLiteral("x"),        QStringLiteral("_"),       QStringLiteral("-"),     QStringLiteral("h1"),
        QStringLiteral("/>"),       QStringLiteral("</p>"),    QStringLiteral("svg"),   QStringLiteral("é"),
    };
    QString markup;
    // The upper bound is excluded, so the markup has 1 to 39 pieces.
    const int count = random.bounded(1, 40);
    for (int index = 0; index < count; ++index)
        markup += pieces[random.bounded(int(pieces.size()))];
    return markup;
}

} // namespace

TEST_P(ZPHtmlTextCases, gives_the_text_a_reader_sees)
{
    EXPECT_EQ(ZPHtmlText::plainTextFromHTML(QString::fromUtf16(GetParam().html)),
              QString::fromUtf16(GetParam().text));
}

// In the two-paragraph case, the tags and the three newlines make five line breaks in a row, which
// collapse to two. Scripts without an end tag are not dropped: just their tags go, so "a" and "b"
// remain and "<p>" starts a new line. In the last case the pre tags break lines but "<param>" does
// not count as "<p>", or there would be a blank line before "y".
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPHtmlTextCases,
    ::testing::Values(
        HtmlCase{"empty_input", u"", u""},
        HtmlCase{"script_and_comment_only", u"<script type=\"x\">var a = '<p>';</script><!-- note -->", u""},
        HtmlCase{"two_paragraphs_on_separate_lines", u"<p>One</p>\n\n\n<p>Two</p>", u"One\n\nTwo"},
        HtmlCase{"br_in_any_case_with_or_without_slash", u"a<br>b<BR/>c<br />d", u"a\nb\nc\nd"},
        HtmlCase{"self_closed_svg_is_dropped", u"a<svg/>b", u"ab"},
        HtmlCase{"dropped_element_with_spaced_end_tag", u"a<style>x{}</style >b", u"ab"},
        HtmlCase{"unclosed_comment_stays_and_is_stripped", u"a<!-- never closed", u"a"},
        HtmlCase{"entities_in_running_text", u"&amp; &nbsp;&copy; &#169; &#xA9;", u"&  \u00A9 \u00A9 \u00A9"},
        HtmlCase{"stray_greater_than_is_dropped", u"1 > 0", u"1  0"},
        HtmlCase{"scripts_never_closed", u"<script>a<script>b<p>text", u"ab\ntext"},
        HtmlCase{"block_word_must_end_at_boundary", u"<pre>x</pre><param>y", u"x\ny"}),
    [](const auto &info) { return std::string(info.param.name); });

struct EntityCase {
    const char *name;
    const char16_t *input;
    const char16_t *output;
};

class ZPHtmlEntities : public ::testing::TestWithParam<EntityCase> {};

// One pass means that decoded text is not examined again: "&amp;nbsp;" ends as "&nbsp;" and not as
// a space.
TEST_P(ZPHtmlEntities, decode_in_one_pass)
{
    EXPECT_EQ(ZPHtmlText::unescapeHTMLEntities(QString::fromUtf16(GetParam().input)),
              QString::fromUtf16(GetParam().output));
}

// The highest code point is 1114111, or 0x10FFFF. One past it, the decimal form stays as written
// while the hexadecimal form is removed, and the huge numbers follow the same split, so they must
// saturate and not wrap into a valid value. Zero stays in both forms. 55296 is 0xD800, a
// surrogate, and is removed. A carriage return also vanishes, so "b&#13;c" gives "bc".
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPHtmlEntities,
    ::testing::Values(
        EntityCase{"named_references_ignore_case", u"&NBSP;&Copy;&mdash;", u" \u00A9\u2014"},
        EntityCase{"xml_references_are_case_sensitive", u"&AMP;&amp;", u"&AMP;&"},
        EntityCase{"numeric_zero_stays", u"&#0;&#x0;", u"&#0;&#x0;"},
        EntityCase{"decimal_past_unicode_stays", u"&#1114112;", u"&#1114112;"},
        EntityCase{"hex_past_unicode_is_removed", u"a&#x110000;b", u"ab"},
        EntityCase{"surrogate_is_removed", u"a&#55296;b", u"ab"},
        EntityCase{"huge_numbers_saturate", u"&#99999999999999999999999;&#xFFFFFFFFFFFF;", u"&#99999999999999999999999;"},
        EntityCase{"escaped_ampersand_is_not_read_again", u"&amp;nbsp;", u"&nbsp;"},
        EntityCase{"capital_x_is_hexadecimal", u"&#X41;&#x1F600;", u"A\U0001F600"},
        EntityCase{"line_feed_and_carriage_return", u"a&#10;b&#13;c", u"a\nbc"},
        EntityCase{"unknown_and_unterminated_stay", u"&foo; & &#; &#x; &#12", u"&foo; & &#; &#x; &#12"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPHtmlText, code_points_outside_unicode_give_nothing)
{
    // Zero, surrogates and values past 0x10FFFF give an empty string, so callers can append the
    // result without a check.
    EXPECT_EQ(ZPHtmlText::stringFromUnicodeCodePoint(0), QString());
    EXPECT_EQ(ZPHtmlText::stringFromUnicodeCodePoint(0xDFFF), QString());
    EXPECT_EQ(ZPHtmlText::stringFromUnicodeCodePoint(0x110000), QString());
    // Code points above 0xFFFF take two UTF-16 units, so the size is 2 for one character.
    EXPECT_EQ(ZPHtmlText::stringFromUnicodeCodePoint(0x10FFFF).size(), 2);
    EXPECT_EQ(ZPHtmlText::stringFromUnicodeCodePoint(0xE9), QStringLiteral("\u00E9"));
}

// The scans replace regular expressions that take quadratic time on hostile
// input; on every input they must give what the expressions give.
TEST(ZPHtmlText, scans_match_the_regular_expressions_on_random_markup)
{
    // A fixed seed makes each run test the same markup, so a failure can be repeated.
    QRandomGenerator random(20261216);
    const QStringList dropped = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("svg")};
    for (int round = 0; round < 5000; ++round) {
        const QString markup = randomMarkup(random);
        // Adds the markup to the failure message; without it a mismatch in one of 5000 rounds
        // could not be traced to its input.
        SCOPED_TRACE(markup.toStdString());
        // A comment with no "-->" does not match and must be left as it is.
        ASSERT_EQ(ZPHtmlText::removingComments(markup), rewrittenByExpression(markup, QStringLiteral("<!--.*?-->"), {}));
        for (const QString &name : dropped) {
            // The order of the alternatives matters. The first runs from the opening tag to the
            // nearest end tag, and [^>]* accepts a slash, so "<svg/>x</svg>" goes as a whole. The
            // second applies when no end tag follows, so "a<svg/>b" loses just the tag.
            const QString pattern = QStringLiteral("<%1\\b[^>]*>.*?</%1\\s*>|<%1\\b[^>]*/>").arg(name);
            ASSERT_EQ(ZPHtmlText::removingElement(markup, name), rewrittenByExpression(markup, pattern, {}));
        }
        // With false, "</br>" is left alone, as the pattern has no optional slash after "<". The
        // call below passes true, and its pattern accepts "</p>" as well as "<p>".
        ASSERT_EQ(ZPHtmlText::replacingTags(markup, {QStringLiteral("br"), QStringLiteral("hr")}, false, u"\n"),
                  rewrittenByExpression(markup, QStringLiteral("<(br|hr)\\b[^>]*/?>"), QStringLiteral("\n")));
        ASSERT_EQ(ZPHtmlText::replacingTags(markup, {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("h1")},
                                            true, u"\n"),
                  rewrittenByExpression(markup, QStringLiteral("</?(p|div|h1)\\b[^>]*>"), QStringLiteral("\n")));
        // One or two newlines stay as they are; a run of three or more becomes two.
        ASSERT_EQ(ZPHtmlText::collapsingBlankLines(markup),
                  rewrittenByExpression(markup, QStringLiteral("\n{3,}"), QStringLiteral("\n\n")));
    }
}

TEST(ZPHtmlText, web_archive_main_resource_is_read)
{
    const QByteArray page = "<html><body><p>Saved page</p><p>caf\xC3\xA9</p></body></html>";
    // The page is stored as base64 under WebResourceData inside WebMainResource, so the reader
    // must follow both keys and decode the data before it can treat it as HTML.
    const QByteArray plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<plist version=\"1.0\"><dict><key>WebMainResource</key><dict>"
                             "<key>WebResourceData</key><data>" + page.toBase64() + "</data>"
                             "<key>WebResourceMIMEType</key><string>text/html</string>"
                             "</dict></dict></plist>";
    ZPTempTree tree;
    const QUrl archive = QUrl::fromLocalFile(tree.write(QStringLiteral("page.webarchive"), plist));
    EXPECT_EQ(ZPDocumentText::textFromWebArchiveURL(archive), QStringLiteral("Saved page\n\ncaf\u00E9"));
    // The general HTML entry point must give the same text for an archive, not the text of the
    // property list around it.
    EXPECT_EQ(ZPDocumentText::htmlTextFromURL(archive), QStringLiteral("Saved page\n\ncaf\u00E9"));
}

TEST(ZPHtmlText, web_archive_without_main_resource_is_read_as_html_text)
{
    ZPTempTree tree;
    const QByteArray notArchive = "<plist><dict><key>Other</key><string>x</string></dict></plist><p>Body</p>";
    const QUrl url = QUrl::fromLocalFile(tree.write(QStringLiteral("odd.webarchive"), notArchive));
    // Without the main resource there is no value, which lets the call below fall back to reading
    // the file as markup.
    EXPECT_FALSE(ZPDocumentText::textFromWebArchiveURL(url).has_value());
    // The unknown tags vanish without a break, so "Other" and "x" join, while "<p>" starts a new
    // line.
    EXPECT_EQ(ZPDocumentText::htmlTextFromURL(url), QStringLiteral("Otherx\nBody"));
}

// A page without a byte-order mark is read in the character set it declares.
TEST(ZPHtmlText, the_declared_character_set_is_honoured)
{
    ZPTempTree tree;
    const QByteArray greeting("\xCF\xF0\xE8\xE2\xE5\xF2", 6);  // "Привет" in windows-1251
    struct CharsetCase {
        const char *fileName;
        QByteArray page;
        QString text;
    };
    const QString cyrillic = QString::fromUtf16(u"\u041F\u0440\u0438\u0432\u0435\u0442");
    for (const CharsetCase &page :
         {CharsetCase{"meta.html", "<html><head><meta charset=\"windows-1251\"></head><body>" + greeting + "</body></html>", cyrillic},
          CharsetCase{"equiv.htm",
                      "<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1251\">"
                      "</head><body>" + greeting + "</body></html>", cyrillic},
          CharsetCase{"utf8.html", "<meta charset=\"utf-8\"><p>caf\xC3\xA9</p>", QString::fromUtf16(u"caf\u00E9")},
          CharsetCase{"unknown.html", "<meta charset=\"no-such-set\"><p>caf\xE9</p>", QString::fromUtf16(u"caf\u00E9")}}) {
        const QUrl url = QUrl::fromLocalFile(tree.write(page.fileName, page.page));
        // An absent result becomes an empty string, which differs from every expected text, so it
        // fails the comparison and the loop goes on to the next page.
        EXPECT_EQ(ZPDocumentText::htmlTextFromURL(url).value_or(QString()).trimmed(), page.text) << page.fileName;
    }
}
