/*
 * Checks how files are sorted into documents, images, audio, video and archives, by extension, by
 * type identifier and by leading bytes. One table drives all the predicates over the same
 * temporary file, so a row shows how the separate classifiers agree or differ on it. The remaining
 * tests cover empty paths, short headers and a fifo, which must be classified without being
 * opened.
 */
#include "duplicates/ZPDuplicateEngine.h"
#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"
#include "support/ZPTempTree.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace {

// One file and the answer expected from each classifier. The table fills the fields by position,
// so their order must match the columns listed above the cases.
struct KindCase {
    const char *name;
    const char *fileName;
    std::optional<QByteArray> contents;  // none: the file does not exist
    bool document;
    bool pdf;
    bool html;
    bool image;
    bool audio;
    bool video;
    bool archive;
    // The extension in capitals for images, "Audio" or "Video" for those kinds, and "File" for the
    // rest. It comes from the last suffix alone: figure.svg.gz gives "GZ".
    const char *mediaKindName;
    // Written as plain numbers, so renumbering the engine's categories fails the table. The rows
    // use 1 for images, 2 for video, 3 for audio, 4 for documents, 5 for archives and 6 for
    // everything else.
    qint64 category;
};

// GoogleTest finds this by argument lookup and prints the case name in place of a dump of the
// struct's bytes.
void PrintTo(const KindCase &kindCase, std::ostream *out)
{
    *out << kindCase.name;
}

// The name becomes part of the test name, so it must be unique in the table and made of letters,
// digits and underscores.
std::string caseName(const ::testing::TestParamInfo<KindCase> &info)
{
    return info.param.name;
}

// The length is given because the header contains zero bytes; without it the array would end after
// the first five bytes.
const QByteArray kZipHeader("PK\x03\x04\x14\x00\x00\x00", 8);

class FileKinds : public ::testing::TestWithParam<KindCase> {};

} // namespace

TEST_P(FileKinds, classifies_by_extension_identifier_and_magic_number)
{
    const KindCase &expected = GetParam();
    ZPTempTree tree;
    const QString path = tree.path(QString::fromUtf8(expected.fileName));
    // Rows without contents leave the path missing. That matters because the type identifier needs
    // an existing file: clip.ogv is a video when present and nothing when absent, while gone.mp3
    // is still audio by its extension.
    if (expected.contents)
        tree.write(QString::fromUtf8(expected.fileName), *expected.contents);
    const QUrl url = QUrl::fromLocalFile(path);

    // Stricter than the document category below: notes.md and data.json are not documents here,
    // yet they fall in category 4.
    EXPECT_EQ(ZPDocumentText::isDocumentURL(url), expected.document);
    EXPECT_EQ(ZPDocumentText::isPDFURL(url), expected.pdf);
    EXPECT_EQ(ZPDocumentText::isHTMLURL(url), expected.html);
    // An image type wins over the archive check: figure.svg.gz holds gzip bytes but counts as an
    // image and not as an archive.
    EXPECT_EQ(ZPDocumentText::isImageURL(url), expected.image);
    EXPECT_EQ(ZPDocumentText::isAudioURL(url), expected.audio);
    EXPECT_EQ(ZPDocumentText::isVideoURL(url), expected.video);
    // Media is exactly the union of the three kinds, so an SVG counts and an HTML page does not.
    EXPECT_EQ(ZPDocumentText::isMediaURL(url), expected.image || expected.audio || expected.video);
    // Unknown extensions are settled by the leading bytes, with a minimum length for each format.
    // Three bytes of a zip header match nothing, four bytes of gzip are enough, and the RAR mark
    // fails with seven bytes and passes with eight. A docx file has a zip header too, but its
    // document kind keeps it from being an archive.
    EXPECT_EQ(ZPArchiveEngine::isArchiveURL(url), expected.archive);
    // One side is a std::string, so the characters are compared and not the pointers.
    EXPECT_EQ(ZPDocumentText::mediaKindNameForURL(url).toStdString(), expected.mediaKindName);
    EXPECT_EQ(ZPDuplicateEngine::categoryForPath(path), expected.category);
}

// Columns: document, pdf, html, image, audio, video, archive, media kind name, category.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileKinds,
    ::testing::Values(
        KindCase{"upper_case_pdf_extension", "Report.PDF", QByteArray("%PDF-1.4\n"),
                 true, true, false, false, false, false, false, "File", 4},
        KindCase{"upper_case_jpeg_extension", "photo.JPG", QByteArray("\xFF\xD8\xFF"),
                 false, false, false, true, false, false, false, "JPG", 1},
        KindCase{"html_is_a_document_not_media", "page.html", QByteArray("<p>hi</p>"),
                 true, false, true, false, false, false, false, "File", 4},
        KindCase{"svg_is_an_image", "icon.svg", QByteArray("<svg/>"),
                 false, false, false, true, false, false, false, "SVG", 1},
        KindCase{"compound_tar_suffix", "backup.tar.gz", QByteArray("x"),
                 false, false, false, false, false, false, true, "File", 5},
        KindCase{"gz_by_extension_list", "data.gz", QByteArray("x"),
                 false, false, false, false, false, false, true, "File", 5},
        KindCase{"zip_named_bin_by_magic_number", "bundle.bin", kZipHeader,
                 false, false, false, false, false, false, true, "File", 5},
        KindCase{"three_bytes_match_no_magic_number", "short.qqq", QByteArray("PK\x03", 3),
                 false, false, false, false, false, false, false, "File", 6},
        KindCase{"gzip_magic_in_four_bytes", "packed.qqq", QByteArray("\x1F\x8B\x08\x00", 4),
                 false, false, false, false, false, false, true, "File", 5},
        KindCase{"rar_magic_needs_eight_bytes", "seven.qqq", QByteArray("Rar!\x1A\x07\x00", 7),
                 false, false, false, false, false, false, false, "File", 6},
        KindCase{"rar_magic_in_eight_bytes", "eight.qqq", QByteArray("Rar!\x1A\x07\x00\x00", 8),
                 false, false, false, false, false, false, true, "File", 5},
        KindCase{"seven_zip_magic_in_six_bytes", "six.qqq", QByteArray("7z\xBC\xAF\x27\x1C", 6),
                 false, false, false, false, false, false, true, "File", 5},
        KindCase{"docx_is_a_document_never_an_archive", "letter.docx", kZipHeader,
                 true, false, false, false, false, false, false, "File", 4},
        KindCase{"markdown_counts_as_document", "notes.md", QByteArray("# notes"),
                 false, false, false, false, false, false, false, "File", 4},
        KindCase{"json_counts_as_document", "data.json", QByteArray("{}"),
                 false, false, false, false, false, false, false, "File", 4},
        KindCase{"m4a_is_audio", "song.m4a", QByteArray("x"),
                 false, false, false, false, true, false, false, "Audio", 3},
        KindCase{"mkv_is_video", "film.mkv", QByteArray("x"),
                 false, false, false, false, false, true, false, "Video", 2},
        KindCase{"seven_zip_extension", "stuff.7z", QByteArray("x"),
                 false, false, false, false, false, false, true, "File", 5},
        KindCase{"video_by_type_identifier", "clip.ogv", QByteArray("x"),
                 false, false, false, false, false, true, false, "Video", 2},
        KindCase{"audio_by_type_identifier", "song.mka", QByteArray("x"),
                 false, false, false, false, true, false, false, "Audio", 3},
        KindCase{"image_by_type_identifier_is_not_an_archive", "figure.svg.gz", QByteArray("\x1F\x8B\x08\x00", 4),
                 false, false, false, true, false, false, false, "GZ", 1},
        KindCase{"pdf_and_document_by_type_identifier", "form.wwf", QByteArray("%PDF-1.4\n"),
                 true, true, false, false, false, false, false, "File", 4},
        KindCase{"missing_file_has_no_type_identifier", "clip.ogv", std::nullopt,
                 false, false, false, false, false, false, false, "File", 6},
        KindCase{"missing_file_keeps_its_extension_kind", "gone.mp3", std::nullopt,
                 false, false, false, false, true, false, false, "Audio", 3},
        KindCase{"plain_text_is_other", "readme", QByteArray("hello"),
                 false, false, false, false, false, false, false, "File", 6}),
    caseName);

TEST(FileKinds, empty_path_is_category_other_and_absent_url_is_nothing)
{
    // An empty path still gets a category, so callers need no special value for it.
    EXPECT_EQ(ZPDuplicateEngine::categoryForPath(QString()), ZPDuplicateEngine::kCategoryOthers);
    EXPECT_FALSE(ZPDocumentText::isPDFURL(QUrl()));
    EXPECT_FALSE(ZPDocumentText::isImageURL(QUrl()));
    EXPECT_FALSE(ZPArchiveEngine::isArchiveURL(QUrl()));
}

TEST(FileKinds, header_is_the_leading_bytes_or_fewer)
{
    ZPTempTree tree;
    const QString path = tree.write(QStringLiteral("three.bin"), QByteArray("abc"));
    // Asking for 8 bytes of a 3-byte file returns the 3 there are, so callers must check the
    // length before they compare a magic number.
    EXPECT_EQ(ZPArchiveEngine::headerFromURL(QUrl::fromLocalFile(path), 8), QByteArray("abc"));
    EXPECT_EQ(ZPArchiveEngine::headerFromURL(QUrl::fromLocalFile(path), 2), QByteArray("ab"));
    // A file that cannot be read gives no value, which differs from the empty array an empty file
    // would suggest.
    EXPECT_EQ(ZPArchiveEngine::headerFromURL(QUrl::fromLocalFile(tree.path(QStringLiteral("none"))), 8), std::nullopt);
}

// Opening a fifo for reading waits for a writer: the test would hang here.
TEST(FileKinds, fifo_is_never_opened)
{
    ZPTempTree tree;
    const QString path = tree.path(QStringLiteral("pipe.qqq"));
    // This must succeed for the test to mean anything: a missing path would give the same three
    // results below.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(ZPArchiveEngine::headerFromURL(QUrl::fromLocalFile(path), 8), std::nullopt);
    // The extension .qqq decides nothing by itself, so the answer hangs on the leading bytes,
    // which is where a fifo could block.
    EXPECT_FALSE(ZPArchiveEngine::isArchiveURL(QUrl::fromLocalFile(path)));
    EXPECT_EQ(ZPDuplicateEngine::categoryForPath(path), ZPDuplicateEngine::kCategoryOthers);
}
