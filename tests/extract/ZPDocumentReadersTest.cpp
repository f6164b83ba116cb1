/*
 * Checks that the text readers for Word, OpenDocument, EPUB, RTF and PDF files return the expected
 * plain text. The tests on sample files share one list of paragraphs, and each adjusts it to the
 * way its reader treats headings, list items and paragraph ends. The small cases feed handwritten
 * markup straight to the parsing functions to pin down edge cases such as unclosed tags, skipped
 * groups and double escapes. Readers return an optional, and the tests tell an absent value from
 * an empty string.
 */
#include "extract/ZPDocumentText.h"
#include "extract/ZPRtfReader.h"
#include "extract/ZPFileContent.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"
#include "support/ZPZipBuilder.h"

#include <gtest/gtest.h>

namespace {

QUrl fixture(const char *name)
{
    // ZP_TEST_DATA_DIR must expand to a string literal, because it is joined to "/" at compile
    // time inside QStringLiteral.
    return QUrl::fromLocalFile(QStringLiteral(ZP_TEST_DATA_DIR "/") + QLatin1String(name));
}

// Expected content of the sample files, in document order. Position matters: entry 0 is the
// heading that the OpenDocument and EPUB tests treat apart, and entry 1 is the line sought in the
// PDF. The accents, curly quotes, ampersand and euro sign make encoding and unescaping errors show
// up.
const QString kSampleParagraphs[] = {
    QStringLiteral("Quarterly Report"),
    QStringLiteral("The caf\u00E9 opened in \u201Cspring\u201D & sold 1,024 cups."),
    QStringLiteral("Second paragraph with bold and italic runs."),
    QStringLiteral("First item"),
    QStringLiteral("Second item"),
    QStringLiteral("Z\u00FCrich \u2014 na\u00EFve fa\u00E7ade \u00BD \u20AC"),
};

QString sampleText()
{
    return QStringList(std::begin(kSampleParagraphs), std::end(kSampleParagraphs)).join(u'\n');
}

} // namespace

TEST(ZPDocumentReaders, word_xml_of_a_real_document)
{
    // The Word reader takes the heading as an ordinary w:p paragraph, so the joined list matches
    // without any adjustment.
    EXPECT_EQ(ZPDocumentText::officeXMLTextFromURL(fixture("sample.docx"), QStringLiteral("word/document.xml"),
                                                   QStringLiteral("w:p"), QStringLiteral("w:t")),
              sampleText());
}

// Only text:p closes a paragraph, so the heading (text:h) runs into the
// paragraph after it.
TEST(ZPDocumentReaders, opendocument_xml_of_a_real_document)
{
    const std::optional<QString> text = ZPDocumentText::officeXMLTextFromURL(
        fixture("sample.odt"), QStringLiteral("content.xml"), QStringLiteral("text:p"), std::nullopt);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, kSampleParagraphs[0] + sampleText().mid(kSampleParagraphs[0].size() + 1));
}

// A chapter is stripped of its tags as a whole: its title comes first and its
// paragraphs run together.
TEST(ZPDocumentReaders, epub_of_a_real_book)
{
    QString chapter = kSampleParagraphs[0] + u'\n';
    // The loop starts at entry 0 again, so the heading is expected twice: once as the title on its
    // own line, and once at the start of the run-together body.
    for (const QString &paragraph : kSampleParagraphs)
        chapter += paragraph;
    EXPECT_EQ(ZPDocumentText::epubTextFromURL(fixture("sample.epub")), chapter);
}

TEST(ZPDocumentReaders, epub_chapters_come_in_file_order)
{
    ZPTempTree tree;
    // The second chapter is stored first and must stay first, so names are not sorted. CH1.HTM
    // shows that the extension is matched in any case. The entry that is not UTF-8 and the one
    // holding just spaces add neither text nor a blank line.
    const QString path = tree.write(QStringLiteral("book.epub"),
                                    ZPZipBuilder()
                                        .addStored("mimetype", "application/epub+zip")
                                        .addDeflated("OEBPS/ch2.xhtml", "<html><body><p>Second &amp; last</p></body></html>")
                                        .addDeflated("OEBPS/CH1.HTM", "<p>First</p>")
                                        .addStored("OEBPS/bad.html", "\xFF\xFE not UTF-8")
                                        .addStored("OEBPS/empty.xhtml", "<p>  </p>")
                                        .localHeadersOnly());
    EXPECT_EQ(ZPDocumentText::epubTextFromURL(QUrl::fromLocalFile(path)), QStringLiteral("Second & last\nFirst"));
}

struct OfficeXmlCase {
    const char *name;
    const char *xml;
    const char *paragraphTag;
    const char *textTag;  // nullptr: none
    const char *text;     // nullptr: no text
};

class ZPOfficeXml : public ::testing::TestWithParam<OfficeXmlCase> {};

TEST_P(ZPOfficeXml, paragraphs_become_lines)
{
    const OfficeXmlCase &param = GetParam();
    // Without a text tag, everything inside the paragraph counts as text, as the OpenDocument case
    // shows.
    const std::optional<QString> textTag =
        param.textTag ? std::optional<QString>(QString::fromUtf8(param.textTag)) : std::nullopt;
    const std::optional<QString> text = ZPDocumentText::plainTextFromOfficeXML(
        QString::fromUtf8(param.xml), QString::fromUtf8(param.paragraphTag), textTag);
    // A null expectation demands an absent result; an empty string would fail here.
    if (!param.text)
        EXPECT_FALSE(text.has_value());
    else
        EXPECT_EQ(text, QString::fromUtf8(param.text));
}

// In the first case the runs "Hel" and "lo" join without a space, and the empty paragraphs leave
// no blank line. In the second, "&amp;amp;" must become "&amp;" and not "&", which proves that
// escapes are decoded once. In the last, the second w:t has no end tag before the paragraph
// closes, so "lost" is left out while "kept" survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPOfficeXml,
    ::testing::Values(
        OfficeXmlCase{"word_runs_join_and_empty_paragraphs_drop",
                      "<w:p><w:r><w:t>Hel</w:t></w:r><w:r><w:t xml:space=\"preserve\">lo</w:t></w:r></w:p><w:p/></w:p>"
                      "<w:p><w:r><w:t>World</w:t></w:r></w:p>",
                      "w:p", "w:t", "Hello\nWorld"},
        OfficeXmlCase{"opendocument_escapes_are_decoded",
                      "<text:p>a &lt;b&gt; &amp;amp;</text:p>", "text:p", nullptr, "a <b> &amp;"},
        OfficeXmlCase{"no_paragraph_text_gives_nothing", "<w:p></w:p><w:p> </w:p>", "w:p", "w:t", nullptr},
        OfficeXmlCase{"unclosed_text_element_ends_the_paragraph", "<w:p><w:t>kept</w:t><w:t>lost</w:p>", "w:p",
                      "w:t", "kept"}),
    [](const auto &info) { return std::string(info.param.name); });

// "<w:t" also opens at "<w:tab>": the content runs to the next "</w:t>".
TEST(ZPDocumentReaders, tagged_text_also_opens_at_longer_tag_names)
{
    // The first match takes "x</w:tab><w:t>a" as content, and stripping the tags from it leaves
    // "xa".
    EXPECT_EQ(ZPDocumentText::concatTaggedText(u"<w:tab>x</w:tab><w:t>a</w:t>", u"w:t"), QStringLiteral("xa"));
    // Inner tags go but their text stays, and a last "<w:t" with no ">" adds nothing.
    EXPECT_EQ(ZPDocumentText::concatTaggedText(u"<w:t>a<b>c</b></w:t><w:t", u"w:t"), QStringLiteral("ac"));
}

TEST(ZPDocumentReaders, tag_stripping_and_xml_unescaping)
{
    // The spare ">" after "</b>" is dropped, and so is everything from the unclosed "<e" on.
    EXPECT_EQ(ZPDocumentText::stripXMLTags(u"a<b>c</b>>d<e"), QStringLiteral("acd"));
    // "&amp;lt;" stops at "&lt;" because the result is not decoded again. "&#10;" gives a line
    // feed, "&#13;" gives nothing, and "&AMP;" stays because names are case-sensitive.
    EXPECT_EQ(ZPDocumentText::unescapeXML(u"&amp;lt; &quot;&apos;&#10;&#13;&AMP;"),
              QStringLiteral("&lt; \"'\n&AMP;"));
}

TEST(ZPDocumentReaders, rtf_of_a_real_document)
{
    const ZPFileContent file(fixture("sample.rtf"));
    const std::optional<QString> text = ZPRtfReader::plainText(file.bytes());
    ASSERT_TRUE(text.has_value());
    QString listed = sampleText();
    listed.replace(QStringLiteral("\nFirst"), QStringLiteral("\n\u2022\tFirst"));
    // The search text is "Second item" in full, since "Second paragraph" also starts a line and
    // carries no bullet.
    listed.replace(QStringLiteral("\nSecond item"), QStringLiteral("\n\u2022\tSecond item"));
    // Trimming leaves out the white space at the ends, such as the newline that a closing
    // paragraph mark adds.
    EXPECT_EQ(text->trimmed(), listed);
}

struct RtfCase {
    const char *name;
    const char *rtf;
    const char16_t *text;
};

class ZPRtfReaderCases : public ::testing::TestWithParam<RtfCase> {};

TEST_P(ZPRtfReaderCases, reads_the_body_text)
{
    // The QByteArray is built up to the first zero byte, so a case in this table cannot contain
    // one.
    EXPECT_EQ(ZPRtfReader::plainText(QByteArray(GetParam().rtf)), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZPRtfReaderCases,
    ::testing::Values(
        RtfCase{"tables_and_info_are_skipped",
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\info{\\title T}}{\\colortbl;\\red0;}Body\\par}",
                u"Body\n"},
        RtfCase{"hex_bytes_in_the_code_page", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", u"caf\u00E9 \u20AC"},
        RtfCase{"unicode_with_its_stand_in_skipped", "{\\rtf1\\uc1\\u8212?x\\uc2\\u-10179??\\u-8704??}",
                u"\u2014x\U0001F600"},
        RtfCase{"starred_destinations_are_skipped", "{\\rtf1 a{\\*\\generator Writer;}b}", u"ab"},
        RtfCase{"fields_keep_their_result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}",
                u"link"},
        RtfCase{"escaped_braces_and_tabs", "{\\rtf1 \\{a\\}\\tab b\\line c}", u"{a}\tb\nc"},
        RtfCase{"binary_data_is_skipped", "{\\rtf1 a\\bin3 xyzb}", u"ab"},
        RtfCase{"bytes_after_the_closing_brace_are_not_text", "{\\rtf1 a}}}b{", u"a"},
        RtfCase{"junk_after_the_document", "{\\rtf1{\\b body}\\par}\r\nleftover bytes\\par", u"body\n"},
        RtfCase{"nested_cells_without_their_plain_copy",
                "{\\rtf1 a\\nestcell{\\nonesttables b\\cell}c\\cell\\row}", u"ac\t\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPRtfReader, other_data_is_declined)
{
    // Input without an RTF header, empty input included, gives no value rather than being passed
    // through as text.
    EXPECT_FALSE(ZPRtfReader::plainText("plain text").has_value());
    EXPECT_FALSE(ZPRtfReader::plainText("").has_value());
}

TEST(ZPDocumentReaders, pdf_of_a_real_document)
{
    const std::optional<QString> text = ZPDocumentText::pdfTextFromURL(fixture("sample.pdf"));
    ASSERT_TRUE(text.has_value());
    // One paragraph is looked for instead of the whole text, so the test does not depend on how
    // the other lines are broken.
    EXPECT_TRUE(text->contains(kSampleParagraphs[1])) << text->toStdString();
}
