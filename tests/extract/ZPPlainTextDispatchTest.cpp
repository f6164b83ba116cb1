/*
 * Follows a URL through the choice of reader and checks the text, the reported kind and, for
 * damaged input, the reason. Real documents come from the fixture folder, while broken, oversized
 * or odd ones are built in a temporary tree. Much of it deals with what happens when a reader
 * fails: some kinds fall back to another reader, others must give no text at all. The last test
 * covers the related question of which files count as plain text or as other files.
 */
#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"
#include "support/ZPZipBuilder.h"
#include "ZPPdfBuilder.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The macro must be a string literal, since it is joined to the slash at compile time.
QString fixturePath(const char *name)
{
    return QStringLiteral(ZP_TEST_DATA_DIR "/") + QLatin1String(name);
}

// No value means that there is no text to show; an empty string means that the file was read and
// holds none.
struct Read {
    std::optional<QString> text;
    QString kind;
};

// Drops the reason for a failure. Tests that need it call plainTextFromURL themselves.
Read readURL(const QUrl &url)
{
    Read read;
    read.text = ZPDocumentText::plainTextFromURL(url, &read.kind);
    return read;
}

// The expected start may run past a line end, which also checks how the first two lines are
// joined.
struct KindCase {
    const char *name;
    const char *fixture;
    const char *kind;
    const char16_t *firstLine;
};

class ZPDispatchFixture : public ::testing::TestWithParam<KindCase> {};

} // namespace

TEST_P(ZPDispatchFixture, reads_real_documents_by_their_kind)
{
    const Read read = readURL(QUrl::fromLocalFile(fixturePath(GetParam().fixture)));
    // Must stop the test here, because the checks below dereference the optional.
    ASSERT_TRUE(read.text.has_value());
    EXPECT_EQ(read.kind, QString::fromLatin1(GetParam().kind));
    EXPECT_TRUE(read.text->startsWith(QString::fromUtf16(GetParam().firstLine))) << read.text->toStdString();
    EXPECT_FALSE(read.text->contains(u'\r'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZPDispatchFixture,
    ::testing::Values(KindCase{"pdf", "sample.pdf", "PDF", u"Quarterly Report\nThe caf\u00E9"},
                      KindCase{"docx", "sample.docx", "DOCX", u"Quarterly Report\nThe caf\u00E9"},
                      KindCase{"odt", "sample.odt", "ODT", u"Quarterly Report\nThe caf\u00E9"},
                      KindCase{"epub", "sample.epub", "EPUB", u"Quarterly Report\n"},
                      KindCase{"rtf", "sample.rtf", "RTF", u"Quarterly Report\nThe caf\u00E9"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPPlainTextDispatch, legacy_word_through_antiword_when_installed)
{
    // The legacy format needs an external program, so the test is skipped rather than failed on
    // machines without it.
    if (QStandardPaths::findExecutable(QStringLiteral("antiword")).isEmpty())
        GTEST_SKIP() << "antiword is not installed";
    const Read read = readURL(QUrl::fromLocalFile(fixturePath("long.doc")));
    ASSERT_TRUE(read.text.has_value());
    EXPECT_EQ(read.kind, QStringLiteral("DOC"));
    EXPECT_TRUE(read.text->contains(QStringLiteral("Paragraph 79: the caf\u00E9 sold 237 cups"))) << read.text->toStdString();
}

TEST(ZPPlainTextDispatch, media_and_archives_have_no_text)
{
    ZPTempTree tree;
    // The content is no image, so the kind PNG can come from the name alone.
    const Read image = readURL(QUrl::fromLocalFile(tree.write("photo.png", "not really a png")));
    EXPECT_FALSE(image.text.has_value());
    EXPECT_EQ(image.kind, QStringLiteral("PNG"));
    const Read archive = readURL(QUrl::fromLocalFile(tree.write("a.zip", ZPZipBuilder().addStored("a", "a").archive())));
    EXPECT_FALSE(archive.text.has_value());
    EXPECT_EQ(archive.kind, QStringLiteral("Archive"));
}

TEST(ZPPlainTextDispatch, html_and_web_archives_always_give_text)
{
    ZPTempTree tree;
    // The upper-case suffix must be recognised too. The paragraphs end up with an empty line
    // between them, the no-break space becomes a plain one, and the line end after the last
    // paragraph is gone.
    const Read page = readURL(QUrl::fromLocalFile(tree.write("page.HTML", "<p>One</p>\n<p>Two&nbsp;three</p>\r\n")));
    EXPECT_EQ(page.text, QStringLiteral("One\n\nTwo three"));
    EXPECT_EQ(page.kind, QStringLiteral("HTML"));
    const Read empty = readURL(QUrl::fromLocalFile(tree.write("empty.htm", "")));
    EXPECT_EQ(empty.text, QString());
    EXPECT_EQ(empty.kind, QStringLiteral("HTML"));
    // Content that is no property list is still read as markup: the tags go and the words stay.
    const Read archive = readURL(QUrl::fromLocalFile(tree.write("saved.webarchive", "<b>not a plist</b>")));
    EXPECT_EQ(archive.text, QStringLiteral("not a plist"));
    EXPECT_EQ(archive.kind, QStringLiteral("Web Archive"));
}

TEST(ZPPlainTextDispatch, word_xml_when_the_rich_text_reader_declines)
{
    ZPTempTree tree;
    // The prefixes are not declared and the archive has no other part, so the text has to come
    // from this XML alone. Runs join without a separator, and the empty paragraph adds no line.
    const QByteArray xml = "<w:document><w:body><w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:t> world</w:t></w:r></w:p>"
                           "<w:p></w:p><w:p><w:r><w:t>2 &lt; 3</w:t></w:r></w:p></w:body></w:document>";
    const QUrl url = QUrl::fromLocalFile(tree.write("made.docx", ZPZipBuilder().addDeflated("word/document.xml", xml).archive()));
    const Read read = readURL(url);
    EXPECT_EQ(read.text, QStringLiteral("Hello world\n2 < 3"));
    EXPECT_EQ(read.kind, QStringLiteral("DOCX"));
}

// A PDF is never decoded as plain text, whatever its name: one without a text
// layer has empty text, one that cannot be opened has none and a reason.
TEST(ZPPlainTextDispatch, a_pdf_is_never_decoded_as_plain_text)
{
    ZPTempTree tree;
    struct PdfCase {
        const char *fileName;
        QByteArray bytes;
        std::optional<QString> text;
        bool hasProblem;
    };
    // A page without words is a valid PDF with nothing to read, which must give an empty text and
    // no reason.
    const QByteArray noTextLayer = ZPPdfBuilder().addPage({}).document();
    const QByteArray withText = ZPPdfBuilder().addPage({QStringLiteral("Minutes")}).document();
    // The explicit length of 19 is 9 bytes of header line, 2 high bytes and 8 zero bytes; without
    // it the array would end at the first zero.
    const QByteArray damaged("%PDF-1.4\n\xE9\xFF\0\0\0\0\0\0\0\0", 19);
    // The .bin and .dat names say nothing about PDF, so those two cases rest on the content. The
    // damaged bytes would decode as ISO-8859-1, which is the fallback that has to stay out of
    // reach.
    for (const PdfCase &pdfCase : {PdfCase{"scan.pdf", noTextLayer, QString(), false},
                                   PdfCase{"broken.pdf", damaged, std::nullopt, true},
                                   PdfCase{"download.bin", withText, QStringLiteral("Minutes"), false},
                                   PdfCase{"download.dat", damaged, std::nullopt, true}}) {
        const QUrl url = QUrl::fromLocalFile(tree.write(pdfCase.fileName, pdfCase.bytes));
        QString kind;
        QString problem;
        const std::optional<QString> text = ZPDocumentText::plainTextFromURL(url, &kind, &problem);
        EXPECT_EQ(kind, QStringLiteral("PDF")) << pdfCase.fileName;
        // Presence is compared first and the words just when both sides have a text, so a mismatch
        // is reported without dereferencing an empty optional. Trimming allows for white space
        // around the extracted words.
        EXPECT_EQ(text.has_value(), pdfCase.text.has_value()) << pdfCase.fileName;
        if (text && pdfCase.text) {
            EXPECT_EQ(text->trimmed(), *pdfCase.text) << pdfCase.fileName;
        }
        EXPECT_EQ(!problem.isEmpty(), pdfCase.hasProblem) << pdfCase.fileName;
    }
}

// A document container that cannot be read has no text and a reason, never
// its ZIP bytes decoded as ISO-8859-1.
TEST(ZPPlainTextDispatch, a_damaged_document_container_has_no_text_and_a_reason)
{
    ZPTempTree tree;
    const QByteArray body = "<w:document><w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body></w:document>";
    // A ZIP archive keeps its directory at the end, so both cuts below lose it. The cut at 40
    // bytes leaves little more than the 30-byte fixed header of the first entry. The plain words
    // under a .docx name are declined as well, although they would decode well as text.
    const QByteArray whole = ZPZipBuilder().addDeflated("word/document.xml", body + QByteArray(4000, ' ')).archive();
    // A part that inflates past what one part may take (256 MiB).
    const qsizetype hugeSize = qsizetype(300) << 20;
    const QByteArray tooLarge =
        ZPZipBuilder().add({"word/document.xml", ZPZipBuilder::deflatedZeros(hugeSize), 8, 0, quint32(hugeSize), 0}).archive();
    struct DamagedCase {
        const char *fileName;
        QByteArray bytes;
        const char *kind;
    };
    for (const DamagedCase &damaged : {DamagedCase{"truncated.docx", whole.first(whole.size() / 2), "DOCX"},
                                       DamagedCase{"not-a-zip.docx", QByteArray("plain words\n"), "DOCX"},
                                       DamagedCase{"truncated.odt", whole.first(40), "ODT"},
                                       DamagedCase{"too-large.docx", tooLarge, "DOCX"}}) {
        const QString path = tree.write(damaged.fileName, damaged.bytes);
        QString kind;
        QString problem;
        const std::optional<QString> text = ZPDocumentText::plainTextFromURL(QUrl::fromLocalFile(path), &kind, &problem);
        EXPECT_FALSE(text.has_value()) << damaged.fileName << ": " << text.value_or(QString()).toStdString();
        EXPECT_EQ(kind, QLatin1String(damaged.kind)) << damaged.fileName;
        EXPECT_FALSE(problem.isEmpty()) << damaged.fileName;
    }
}

TEST(ZPPlainTextDispatch, plain_files_by_encoding)
{
    ZPTempTree tree;
    // Unlike the bare decoder, this path also normalises: both kinds of line end become \n, and
    // the UTF-8 no-break space becomes a plain one.
    const Read windows = readURL(QUrl::fromLocalFile(tree.write("a.txt", "one\r\ntwo\rthree\xC2\xA0x")));
    EXPECT_EQ(windows.text, QStringLiteral("one\ntwo\nthree x"));
    EXPECT_EQ(windows.kind, QStringLiteral("UTF-8"));
    // An empty file is reported as UTF-8 here, while decodedPlainFileAtURL reports no kind for
    // one.
    const Read empty = readURL(QUrl::fromLocalFile(tree.write("empty.dat", "")));
    EXPECT_EQ(empty.text, QString());
    EXPECT_EQ(empty.kind, QStringLiteral("UTF-8"));
    const Read binary = readURL(QUrl::fromLocalFile(tree.write("blob.dat", QByteArray(600, '\0') + "\xFF")));
    EXPECT_FALSE(binary.text.has_value());
}

TEST(ZPPlainTextDispatch, pages_folder_without_previews_falls_back_to_the_rich_text_reader)
{
    ZPTempTree tree;
    // Here the .pages document is a folder. Without a preview there is no text, and the content of
    // the .iwa file must not be taken for it.
    tree.write("Doc.pages/Index/Document.iwa", "binary");
    EXPECT_FALSE(ZPDocumentText::pagesTextFromURL(QUrl::fromLocalFile(tree.path("Doc.pages")), true).has_value());
    QFile pdf(fixturePath("sample.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The preview lies in the QuickLook subfolder here; the zipped document in the next test has
    // it at the top level under a lower-case name.
    tree.write("Preview.pages/QuickLook/Preview.pdf", pdf.readAll());
    const std::optional<QString> text = ZPDocumentText::pagesTextFromURL(QUrl::fromLocalFile(tree.path("Preview.pages")), true);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->startsWith(QStringLiteral("Quarterly Report")));
}

TEST(ZPPlainTextDispatch, zipped_pages_reads_its_preview_pdf)
{
    QFile pdf(fixturePath("sample.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    ZPTempTree tree;
    const QUrl url = QUrl::fromLocalFile(tree.write("Zipped.pages", ZPZipBuilder()
                                                                       .addStored("Index/Document.iwa", "x")
                                                                       .addDeflated("preview.pdf", pdf.readAll())
                                                                       .archive()));
    const Read read = readURL(url);
    // The kind stays Pages although the words come from the PDF inside.
    ASSERT_TRUE(read.text.has_value());
    EXPECT_EQ(read.kind, QStringLiteral("Pages"));
    EXPECT_TRUE(read.text->startsWith(QStringLiteral("Quarterly Report")));
}

TEST(ZPPlainTextTests, plain_text_and_other_files)
{
    ZPTempTree tree;
    // An empty URL counts as an other file, not as plain text.
    EXPECT_TRUE(ZPArchiveEngine::isOtherFileURL(QUrl()));
    EXPECT_FALSE(ZPArchiveEngine::isPlainTextURL(QUrl()));
    const QUrl text = QUrl::fromLocalFile(tree.write("notes.xyz", "plain words"));
    EXPECT_TRUE(ZPArchiveEngine::isPlainTextURL(text));
    EXPECT_FALSE(ZPArchiveEngine::isOtherFileURL(text));
    // 0xFF occurs nowhere in valid UTF-8, and a zero byte in every seventh place, starting with
    // the first, makes the content binary. The same .xyz suffix as above shows that the content
    // decides.
    QByteArray noise(4096, '\xFF');
    for (int index = 0; index < 4096; index += 7)
        noise[index] = '\0';
    const QUrl binary = QUrl::fromLocalFile(tree.write("noise.xyz", noise));
    EXPECT_FALSE(ZPArchiveEngine::isPlainTextURL(binary));
    EXPECT_TRUE(ZPArchiveEngine::isOtherFileURL(binary));
    // A document kind counts as plain text even when the file is empty, so the container is not
    // opened successfully first.
    const QUrl document = QUrl::fromLocalFile(tree.write("empty.docx", ""));
    EXPECT_TRUE(ZPArchiveEngine::isPlainTextURL(document));
    EXPECT_FALSE(ZPArchiveEngine::isOtherFileURL(document));
    // The two questions are not opposites: a media file answers no to both.
    const QUrl song = QUrl::fromLocalFile(tree.write("song.mp3", "x"));
    EXPECT_FALSE(ZPArchiveEngine::isPlainTextURL(song));
    EXPECT_FALSE(ZPArchiveEngine::isOtherFileURL(song));
}
