/*
 * Compares the text taken from Word, OpenDocument and EPUB input with exact expected strings. The
 * two parameterised suites wrap a fragment of markup in a minimal document and hand it straight to
 * the XML readers, so a failure there concerns the markup rules alone. The later tests write a
 * file into a temporary tree of their own and read it by URL, which brings in unpacking, the order
 * of parts and, in most of them, the reported kind.
 */
#include "extract/ZPDocumentText.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"
#include "support/ZPZipBuilder.h"

#include <gtest/gtest.h>

namespace {

// The name ends up in the test's name, so it must be unique within its suite and hold just
// letters, digits and underscores.
struct XmlCase {
    const char *name;
    const char *xml;
    const char16_t *text;
};

class ZPWordText : public ::testing::TestWithParam<XmlCase> {};
class ZPOpenDocumentText : public ::testing::TestWithParam<XmlCase> {};

// The body goes in as it stands and must be well formed. The mc prefix is declared for the
// alternate content case.
QByteArray wordDocument(const QByteArray &body)
{
    return "<w:document xmlns:w=\"w\" xmlns:mc=\"mc\"><w:body>" + body + "</w:body></w:document>";
}

QByteArray openDocument(const QByteArray &text)
{
    return "<office:document-content xmlns:office=\"o\" xmlns:text=\"t\" xmlns:dc=\"d\"><office:body><office:text>"
           + text + "</office:text></office:body></office:document-content>";
}

// Keeps a missing text apart from an empty one when a comparison fails: no value reads as
// "(none)", an empty string stays empty.
QString text(const std::optional<QString> &read)
{
    return read.value_or(QStringLiteral("(none)"));
}

} // namespace

TEST_P(ZPWordText, reads_what_a_reader_of_the_document_sees)
{
    EXPECT_EQ(ZPDocumentText::wordTextFromXML(wordDocument(GetParam().xml)), QString::fromUtf16(GetParam().text));
}

// The same w:tab element gives a tab inside a run but nothing inside paragraph properties, so its
// parent decides. Alternate content holds the same box twice and must yield one copy. In the last
// case three paragraphs go in, but the empty one and the one of two spaces add no line, which
// leaves "α < β" without a trailing break.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPWordText,
    ::testing::Values(
        XmlCase{"tabs_and_breaks_are_white_space",
                "<w:p><w:r><w:t>Default</w:t><w:tab/><w:t>tab</w:t><w:br/><w:t>stops</w:t><w:cr/><w:t>x</w:t></w:r></w:p>",
                u"Default\ttab\nstops\nx"},
        XmlCase{"tab_stop_definitions_are_not_text",
                "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>a</w:t></w:r></w:p>",
                u"a"},
        XmlCase{"alternate_content_once",
                "<w:p><w:r><mc:AlternateContent><mc:Choice><w:p><w:r><w:t>box</w:t></w:r></w:p></mc:Choice>"
                "<mc:Fallback><w:p><w:r><w:t>box</w:t></w:r></w:p></mc:Fallback></mc:AlternateContent></w:r></w:p>",
                u"box"},
        XmlCase{"field_instructions_are_left_out",
                "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGEREF _Toc1 \\h</w:instrText>"
                "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r></w:p>",
                u"7"},
        XmlCase{"deleted_changes_are_left_out",
                "<w:p><w:r><w:t>kept </w:t></w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
                "<w:ins><w:r><w:t>new</w:t></w:r></w:ins></w:p>",
                u"kept new"},
        XmlCase{"character_references_and_empty_paragraphs",
                "<w:p><w:r><w:t>&#x03B1; &lt; &#946;</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>  </w:t></w:r></w:p>",
                u"\u03B1 < \u03B2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_P(ZPOpenDocumentText, reads_what_a_reader_of_the_document_sees)
{
    EXPECT_EQ(ZPDocumentText::openDocumentTextFromXML(openDocument(GetParam().xml)),
              QString::fromUtf16(GetParam().text));
}

// A paragraph's text is put out when the paragraph ends. The note nested in "Body ... text"
// therefore comes first, and the two halves around it join to "Body text". A text:s element stands
// for as many spaces as its count, here three. The date and author are dropped both in comments
// and in tracked changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPOpenDocumentText,
    ::testing::Values(
        XmlCase{"a_heading_is_a_paragraph",
                "<text:h text:outline-level=\"1\">A header (Lv 1)</text:h><text:p>A paragraph</text:p>",
                u"A header (Lv 1)\nA paragraph"},
        XmlCase{"tracked_deletions_are_left_out",
                "<text:tracked-changes><text:changed-region><text:deletion><office:change-info>"
                "<dc:creator>Ann</dc:creator><dc:date>2024-01-02</dc:date></office:change-info>"
                "<text:p>removed</text:p></text:deletion></text:changed-region></text:tracked-changes>"
                "<text:p>kept</text:p>",
                u"kept"},
        XmlCase{"comment_authors_and_dates_are_left_out",
                "<text:p>Body<office:annotation><dc:creator>Ann</dc:creator><dc:date>2024-01-02T10:00:00</dc:date>"
                "<text:p>Note</text:p></office:annotation> text</text:p>",
                u"Note\nBody text"},
        XmlCase{"tabs_spaces_and_line_breaks",
                "<text:p>a<text:tab/>b<text:s text:c=\"3\"/>c<text:line-break/>d</text:p>", u"a\tb   c\nd"},
        XmlCase{"escaped_characters", "<text:p>&lt;tag&gt; &amp; &#x03B1;</text:p>", u"<tag> & \u03B1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPOfficeText, word_notes_follow_the_body)
{
    ZPTempTree tree;
    const QByteArray notes = "<w:footnotes xmlns:w=\"w\"><w:footnote><w:p><w:r><w:t>A note</w:t></w:r></w:p>"
                             "</w:footnote></w:footnotes>";
    const QByteArray ends = "<w:endnotes xmlns:w=\"w\"><w:endnote><w:p><w:r><w:t>An endnote</w:t></w:r></w:p>"
                            "</w:endnote></w:endnotes>";
    // The parts are packed as endnotes, body, footnotes, yet body, footnotes, endnotes is
    // expected: the order must follow the role of a part, not its place in the archive.
    const QString path = tree.write("notes.docx", ZPZipBuilder()
                                                      .addDeflated("word/endnotes.xml", ends)
                                                      .addDeflated("word/document.xml",
                                                                   wordDocument("<w:p><w:r><w:t>Body</w:t></w:r></w:p>"))
                                                      .addDeflated("word/footnotes.xml", notes)
                                                      .archive());
    QString kind;
    EXPECT_EQ(text(ZPDocumentText::plainTextFromURL(QUrl::fromLocalFile(path), &kind)),
              QStringLiteral("Body\nA note\nAn endnote"));
    EXPECT_EQ(kind, QStringLiteral("DOCX"));
}

TEST(ZPOfficeText, flat_opendocument_is_read_as_xml)
{
    ZPTempTree tree;
    // The page header is a text:p as well, but it lies outside office:body and must not reach the
    // result.
    const QByteArray flat = "<?xml version=\"1.0\"?><office:document xmlns:office=\"o\" xmlns:text=\"t\">"
                            "<office:master-styles><text:p>Page header</text:p></office:master-styles>"
                            "<office:body><office:text><text:h>Title</text:h><text:p>Body</text:p>"
                            "</office:text></office:body></office:document>";
    QString kind;
    const QUrl url = QUrl::fromLocalFile(tree.write("flat.fodt", flat));
    EXPECT_EQ(text(ZPDocumentText::plainTextFromURL(url, &kind)), QStringLiteral("Title\nBody"));
    EXPECT_EQ(kind, QStringLiteral("ODT"));
}

TEST(ZPOfficeText, epub_decodes_every_character_reference)
{
    ZPTempTree tree;
    // &amp;lt; must come out as the four characters &lt;. Decoding the result a second time would
    // turn it into a bare <, the same as the real reference at the end.
    const QByteArray chapter = "<html><body><p>&#x03B1;&#946; &amp;lt; &copy; &lt;</p></body></html>";
    const QString path = tree.write("book.epub", ZPZipBuilder().addDeflated("OEBPS/one.xhtml", chapter).archive());
    EXPECT_EQ(text(ZPDocumentText::epubTextFromURL(QUrl::fromLocalFile(path))),
              QString::fromUtf16(u"\u03B1\u03B2 &lt; \u00A9 <"));
}

// A small book whose parts unpack to more than the bound is refused with a
// reason before its chapters are decoded.
TEST(ZPOfficeText, an_epub_past_the_inflation_bound_is_refused)
{
    ZPTempTree tree;
    const auto zeros = [](const QByteArray &name, qsizetype count) {
        return ZPZipBuilder::Entry{name, ZPZipBuilder::deflatedZeros(count), 8, 0, quint32(count), 0};
    };
    const qsizetype bound = ZPDocumentText::maxInflatedDocumentBytes;
    // Three quarters and one half of the bound add up to 1.25 times the bound, while neither part
    // passes it alone. The chapters by themselves stay near one half, so the refusal depends on
    // the image being counted too.
    const QString path = tree.write("bomb.epub", ZPZipBuilder()
                                                     .addDeflated("OEBPS/intro.xhtml", "<p>Intro</p>")
                                                     .add(zeros("images/cover.bin", bound * 3 / 4))
                                                     .add(zeros("OEBPS/two.xhtml", bound / 2))
                                                     .archive());
    QString kind;
    QString problem;
    EXPECT_FALSE(ZPDocumentText::plainTextFromURL(QUrl::fromLocalFile(path), &kind, &problem).has_value());
    EXPECT_EQ(kind, QStringLiteral("EPUB"));
    // The expected message spells out the size, so a change of the bound needs a change here.
    EXPECT_TRUE(problem.contains(QStringLiteral("256 MB"))) << problem.toStdString();
}
