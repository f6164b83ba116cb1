/*
 * Checks archive listing from two sides: hand-built ZIP, tar and gzip bytes go straight to the
 * readers that take data in memory, and files on disk go through listingForURL, which has to find
 * a reader that fits. The byte helpers can produce input a normal writer would not, such as a
 * claimed size with no data behind it, while writeArchive and writeCompressed let libarchive write
 * the other formats. A listing gives entries with their total size, or an error message, and the
 * tests check both.
 */
#include "extract/ZPArchiveEngine.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"
#include "support/ZPZipBuilder.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

struct ArchiveItem {
    QByteArray name;
    QByteArray data;
    bool isDirectory;
};

// Returns void because the ASSERT macros need that; when one fails it leaves this helper only, and
// the calling test runs on.
void writeArchive(const QString &path, int format, int filter, const QList<ArchiveItem> &items)
{
    archive *writer = archive_write_new();
    archive_write_set_format(writer, format);
    archive_write_add_filter(writer, filter);
    ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK)
        << archive_error_string(writer);
    for (const ArchiveItem &item : items) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.constData());
        archive_entry_set_filetype(entry, item.isDirectory ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, item.data.size());
        archive_entry_set_uname(entry, "John Doe");
        archive_entry_set_gname(entry, "Domain Users");
        archive_entry_set_mtime(entry, 1262304000, 0);
        archive_write_header(writer, entry);
        archive_write_data(writer, item.data.constData(), size_t(item.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

// Writes one compressed stream with no archive around it. The raw format stores no name, so a
// reader has to take the name from the file itself.
void writeCompressed(const QString &path, int filter, const QByteArray &data)
{
    archive *writer = archive_write_new();
    archive_write_set_format_raw(writer);
    archive_write_add_filter(writer, filter);
    ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK)
        << archive_error_string(writer);
    archive_entry *entry = archive_entry_new();
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_write_header(writer, entry);
    archive_write_data(writer, data.constData(), size_t(data.size()));
    archive_entry_free(entry);
    archive_write_close(writer);
    archive_write_free(writer);
}

// Builds a 512-byte tar header by overwriting zero bytes at fixed offsets: name at 0, size at 124,
// type at 156, magic at 257, prefix at 345. Replacing as many bytes as are put in keeps the block
// at 512, provided a name stays within its 100 bytes. The checksum stays zero, which libarchive
// rejects, so a listing of these blocks comes from a reader that ignores it.
QByteArray tarHeader(const QByteArray &name, const QByteArray &sizeField, char type,
                     const QByteArray &prefix = QByteArray())
{
    QByteArray block(512, '\0');
    block.replace(0, name.size(), name);
    block.replace(124, sizeField.size(), sizeField);
    block[156] = type;
    // The length is given because the literal holds a NUL byte that would otherwise end the copy
    // after five bytes.
    block.replace(257, 6, QByteArray("ustar\0", 6));
    block.replace(345, prefix.size(), prefix);
    return block;
}

QByteArray tarFile(const QByteArray &name, const QByteArray &content, const QByteArray &prefix = QByteArray())
{
    // Eleven octal digits and a space fill the 12-byte field: 1000 bytes become 00000001750.
    QByteArray sizeField = QByteArray::number(content.size(), 8).rightJustified(11, '0') + ' ';
    QByteArray out = tarHeader(name, sizeField, '0', prefix) + content;
    // Pads the content to a full block: 1000 bytes leave 488 in the last block, so 24 zeros
    // follow. The outer remainder gives 0 instead of 512 when the content already ends on a block.
    out += QByteArray((512 - content.size() % 512) % 512, '\0');
    return out;
}

// Makes a gzip member whose trailer claims the given size while the stream holds no data, so a
// test can tell a size read from the trailer from one found by decompressing.
QByteArray gzipOf(const QByteArray &storedName, quint32 size)
{
    QByteArray out("\x1F\x8B\x08", 3);
    // Flag bit 0x08 announces a stored file name, which follows the ten header bytes and ends with
    // a NUL.
    out += char(storedName.isEmpty() ? 0 : 0x08);
    out += QByteArray(6, '\0');
    if (!storedName.isEmpty())
        out += storedName + '\0';
    out += QByteArray("\x03\x00", 2);  // an empty deflate block
    out += QByteArray(4, '\0');         // CRC
    // The size is little-endian: 1234 is 0x04D2 and goes out as D2 04 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out += char((size >> shift) & 0xFF);
    return out;
}

QStringList namesOf(const ZPArchiveListing &listing)
{
    QStringList names;
    for (const ZPArchiveEntry &entry : listing.entries)
        names.append(entry.name);
    return names;
}

} // namespace

// The 1000-byte comment pushes the end record away from the end of the data, so a reader that
// looked at the last 22 bytes alone would miss it.
TEST(ZPZipListing, central_directory_with_a_long_comment)
{
    const QByteArray zip = ZPZipBuilder()
                               .addStored("docs/", QByteArray())
                               .addDeflated("docs/a.txt", QByteArray(300, 'a'))
                               .add({"attr-dir", QByteArray(), 0, 0, 0, 0x10})
                               .archive(QByteArray(1000, 'c'));
    const ZPArchiveListing listing = ZPArchiveEngine::zipListingFromData(zip);
    ASSERT_TRUE(listing.success) << listing.errorMessage.toStdString();
    ASSERT_EQ(listing.entries.size(), 3);
    EXPECT_TRUE(listing.entries[0].isDirectory);
    EXPECT_EQ(listing.entries[1], (ZPArchiveEntry{QStringLiteral("docs/a.txt"), 300, false}));
    // This name has no trailing slash; the 0x10 given to the builder, the DOS folder attribute,
    // has to decide.
    EXPECT_TRUE(listing.entries[2].isDirectory);
    EXPECT_EQ(listing.totalBytes, 300u);
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct ZipFailureCase {
    const char *name;
    QByteArray data;
    const char *message;
};

class ZPZipListingFailure : public ::testing::TestWithParam<ZipFailureCase> {};

TEST_P(ZPZipListingFailure, names_the_reason)
{
    const ZPArchiveListing listing = ZPArchiveEngine::zipListingFromData(GetParam().data);
    EXPECT_FALSE(listing.success);
    EXPECT_EQ(listing.errorMessage, QString::fromLatin1(GetParam().message));
}

QByteArray truncatedDirectory()
{
    QByteArray zip = ZPZipBuilder().addStored("a", "a").archive();
    // With no comment, the archive ends in a four-byte directory offset and a two-byte comment
    // length, so this is the offset's lowest byte. 0xFF makes the offset at least 255, more than
    // this tiny archive holds.
    zip[zip.size() - 6] = char(0xFF);  // directory offset far past the end
    return zip;
}

// Ten bytes are fewer than the 22 of an end record. The 102-byte case is long enough but has no
// end signature. An archive with nothing added is well formed yet has no entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPZipListingFailure,
    ::testing::Values(ZipFailureCase{"too_small", QByteArray("PK\x03\x04zzzzzz", 10), "Archive is too small"},
                      ZipFailureCase{"no_end_record", QByteArray("PK") + QByteArray(100, 'x'), "ZIP directory not found"},
                      ZipFailureCase{"directory_past_the_end", truncatedDirectory(), "ZIP directory is truncated"},
                      ZipFailureCase{"only_an_end_record", ZPZipBuilder().archive(), "ZIP contains no listable files"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPTarListing, ustar_prefix_directories_and_sizes)
{
    QByteArray tar = tarHeader("dir/", "00000000000 ", '5') + tarFile("name.txt", QByteArray(1000, 'n'), "deep/prefix")
                     + tarFile("b.txt", "bee");
    tar += QByteArray(1024, '\0');
    // Two zero blocks mark the end of a tar, so this file after them must not be listed.
    tar += tarFile("after-end.txt", "x");
    ASSERT_TRUE(ZPArchiveEngine::looksLikeTar(tar));
    const ZPArchiveListing listing = ZPArchiveEngine::tarListingFromData(tar);
    ASSERT_TRUE(listing.success);
    // Prefix and name are joined with a slash. The total below is 1000 + 3, with nothing from the
    // folder.
    EXPECT_EQ(namesOf(listing), (QStringList{"dir/", "deep/prefix/name.txt", "b.txt"}));
    EXPECT_EQ(listing.entries[1].fileSize, 1000u);
    EXPECT_EQ(listing.totalBytes, 1003u);
}

TEST(ZPTarListing, no_named_entry_fails)
{
    EXPECT_EQ(ZPArchiveEngine::tarListingFromData(QByteArray(2048, '\0')).errorMessage,
              QStringLiteral("TAR contains no listable files"));
    EXPECT_FALSE(ZPArchiveEngine::looksLikeTar(QByteArray(511, '\0')));
}

struct OctalCase {
    const char *name;
    QByteArray field;
    quint64 value;
};

class ZPOctal : public ::testing::TestWithParam<OctalCase> {};

TEST_P(ZPOctal, reads_tar_number_fields)
{
    // 12 is the width of a tar size field and caps the bytes read.
    EXPECT_EQ(ZPArchiveEngine::octalFrom(GetParam().field, 12), GetParam().value);
}

// Octal 1750 is 512 + 448 + 40 = 1000. In 17x7 the x stops the reading, leaving octal 17, which is
// 15. The last field has fifteen digits, but its first twelve end in 10, which is 8 in octal. A
// first byte of 0x80 is no octal digit, so that field reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPOctal,
    ::testing::Values(OctalCase{"leading_zeros_trailing_space", "00000001750 ", 1000},
                      OctalCase{"leading_spaces_trailing_nul", QByteArray("       1750\0", 12), 1000},
                      OctalCase{"other_byte_ends_the_number", "17x7", 15},
                      OctalCase{"base_256_reads_as_zero", QByteArray("\x80\0\0\0\0\0\0\0\0\0\x10\0", 12), 0},
                      OctalCase{"only_length_bytes_are_read", "000000000010777", 8}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPGzipListing, one_entry_named_after_the_file_or_the_header)
{
    // No name is stored here, so the entry takes the file's name without its ending, which is
    // matched in capitals too.
    const ZPArchiveListing plain = ZPArchiveEngine::gzipSingleListingFromData(gzipOf({}, 1234), "notes.txt.GZ");
    ASSERT_TRUE(plain.success);
    EXPECT_EQ(plain.entries, (QList<ZPArchiveEntry>{{QStringLiteral("notes.txt"), 1234, false}}));
    const ZPArchiveListing named = ZPArchiveEngine::gzipSingleListingFromData(gzipOf("stored.txt", 5), "x.gz");
    EXPECT_EQ(namesOf(named), QStringList{"stored.txt"});
    // Ten header bytes and eight trailer bytes make 18 the smallest size; 17 is one short.
    EXPECT_EQ(ZPArchiveEngine::gzipSingleListingFromData(QByteArray(17, '\x1F'), "a.gz").errorMessage,
              QStringLiteral("GZIP file is too small"));
}

TEST(ZPArchiveListing, no_file_selected)
{
    EXPECT_EQ(ZPArchiveEngine::listingForURL(QUrl()).errorMessage, QStringLiteral("No file selected"));
}

TEST(ZPArchiveListing, zip_and_tar_are_read_without_the_tool)
{
    ZPTempTree tree;
    const QUrl zip = QUrl::fromLocalFile(tree.write("a.zip", ZPZipBuilder().addStored("x.txt", "xx").archive()));
    EXPECT_EQ(namesOf(ZPArchiveEngine::listingForURL(zip)), QStringList{"x.txt"});
    // The .bin ending says nothing about tar, so the content has to be recognised.
    const QUrl tar = QUrl::fromLocalFile(tree.write("a.bin", tarFile("t.txt", "t") + QByteArray(1024, '\0')));
    EXPECT_EQ(namesOf(ZPArchiveEngine::listingForURL(tar)), QStringList{"t.txt"});
}

struct LibraryCase {
    const char *name;
    const char *fileName;
    int format;
    int filter;
};

class ZPLibraryListing : public ::testing::TestWithParam<LibraryCase> {};

// Archives the library reads in every format and compression, with owner
// names that hold a space: names, sizes and folders come from the headers.
TEST_P(ZPLibraryListing, lists_names_sizes_and_folders)
{
    ZPTempTree tree;
    const QString path = tree.path(GetParam().fileName);
    writeArchive(path, GetParam().format, GetParam().filter,
                 {{"dir/", {}, true}, {"dir/file one.txt", "12345", false}, {"b.bin", QByteArray(700, 'x'), false}});
    const ZPArchiveListing listing = ZPArchiveEngine::listingForURL(QUrl::fromLocalFile(path));
    ASSERT_TRUE(listing.success) << listing.errorMessage.toStdString();
    // Entries in name order: 7z stores folders after files.
    QList<ZPArchiveEntry> entries = listing.entries;
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    EXPECT_EQ(entries, (QList<ZPArchiveEntry>{{QStringLiteral("b.bin"), 700, false},
                                              {QStringLiteral("dir/"), 0, true},
                                              {QStringLiteral("dir/file one.txt"), 5, false}}));
    EXPECT_EQ(listing.totalBytes, 705u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZPLibraryListing,
    ::testing::Values(LibraryCase{"gnu_tar_gz", "pack.tar.gz", ARCHIVE_FORMAT_TAR_GNUTAR, ARCHIVE_FILTER_GZIP},
                      LibraryCase{"pax_tar_xz", "pack.tar.xz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_XZ},
                      LibraryCase{"ustar_bz2", "pack.tbz2", ARCHIVE_FORMAT_TAR_USTAR, ARCHIVE_FILTER_BZIP2},
                      LibraryCase{"ustar_zstd", "pack.tar.zst", ARCHIVE_FORMAT_TAR_USTAR, ARCHIVE_FILTER_ZSTD},
                      LibraryCase{"v7_tar_without_magic", "old.tar", ARCHIVE_FORMAT_TAR, ARCHIVE_FILTER_NONE},
                      LibraryCase{"seven_zip", "pack.7z", ARCHIVE_FORMAT_7ZIP, ARCHIVE_FILTER_NONE},
                      LibraryCase{"cpio", "pack.cpio", ARCHIVE_FORMAT_CPIO_POSIX, ARCHIVE_FILTER_NONE}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZPArchiveListing, single_compressed_files_are_listed_as_the_file_inside)
{
    ZPTempTree tree;
    for (const auto &[fileName, filter] : {std::pair{"notes.txt.xz", ARCHIVE_FILTER_XZ},
                                           std::pair{"notes.txt.bz2", ARCHIVE_FILTER_BZIP2},
                                           std::pair{"notes.txt.zst", ARCHIVE_FILTER_ZSTD}}) {
        const QString path = tree.path(fileName);
        writeCompressed(path, filter, QByteArray(3000, 'n'));
        const ZPArchiveListing listing = ZPArchiveEngine::listingForURL(QUrl::fromLocalFile(path));
        ASSERT_TRUE(listing.success) << fileName << ": " << listing.errorMessage.toStdString();
        // bzip2 records no uncompressed size, so for that file 3000 has to come from decompressing
        // the data.
        EXPECT_EQ(listing.entries, (QList<ZPArchiveEntry>{{QStringLiteral("notes.txt"), 3000, false}})) << fileName;
    }
}

TEST(ZPArchiveListing, lone_gzip_member_when_the_tool_fails)
{
    ZPTempTree tree;
    // The stream decompresses to nothing, so the 42 expected below has to come from the trailer.
    const QUrl url = QUrl::fromLocalFile(tree.write("notes.txt.gz", gzipOf({}, 42)));
    const ZPArchiveListing listing = ZPArchiveEngine::listingForURL(url);
    ASSERT_TRUE(listing.success) << listing.errorMessage.toStdString();
    EXPECT_EQ(listing.entries, (QList<ZPArchiveEntry>{{QStringLiteral("notes.txt"), 42, false}}));
}

TEST(ZPArchiveListing, the_first_reader_message_wins_when_everything_fails)
{
    ZPTempTree tree;
    // The zip reader gives these two messages for the same inputs when called directly, and they
    // must survive whatever later readers report.
    const QUrl tiny = QUrl::fromLocalFile(tree.write("tiny.zip", QByteArray("PK\x03\x04zzzzzz", 10)));
    EXPECT_EQ(ZPArchiveEngine::listingForURL(tiny).errorMessage, QStringLiteral("Archive is too small"));
    const QUrl empty = QUrl::fromLocalFile(tree.write("empty.zip", ZPZipBuilder().archive()));
    EXPECT_EQ(ZPArchiveEngine::listingForURL(empty).errorMessage, QStringLiteral("ZIP contains no listable files"));
}

// Whatever the library makes of a text file, its complaint is one line.
TEST(ZPArchiveListing, the_librarys_complaint_is_one_line)
{
    ZPTempTree tree;
    for (const char *content : {"hello\n", "one\ntwo three\n#comment\n", "\x01\x02 binary \xff\xfe"}) {
        const QUrl url = QUrl::fromLocalFile(tree.write("notes.txt", content));
        const ZPArchiveListing listing = ZPArchiveEngine::listingForURL(url);
        EXPECT_FALSE(listing.success);
        EXPECT_FALSE(listing.errorMessage.isEmpty());
        EXPECT_FALSE(listing.errorMessage.contains(QLatin1Char('\n'))) << listing.errorMessage.toStdString();
    }
}

TEST(ZPArchiveListing, a_fifo_is_never_opened)
{
    ZPTempTree tree;
    const QString fifo = tree.path("pipe.zip");
    // A blocking open of a FIFO for reading waits until a writer appears, and none does here, so a
    // listing that opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ZPArchiveListing listing = ZPArchiveEngine::listingForURL(QUrl::fromLocalFile(fifo));
    EXPECT_FALSE(listing.success);
    EXPECT_EQ(listing.errorMessage, QStringLiteral("Could not read this archive"));
}

// A 7z whose names are encrypted cannot be listed without its password; the
// library's reason is the one line the user sees. (Made with
// `7z a -pZephyne -mhe=on encrypted-names.7z note.txt`; libarchive writes no
// encrypted archives.)
TEST(ZPArchiveListing, encrypted_names_give_one_line_with_the_reason)
{
    const QUrl url = QUrl::fromLocalFile(QStringLiteral(ZP_TEST_DATA_DIR "/encrypted-names.7z"));
    const ZPArchiveListing listing = ZPArchiveEngine::listingForURL(url);
    EXPECT_FALSE(listing.success);
    EXPECT_TRUE(listing.errorMessage.contains(QLatin1String("encrypted"))) << listing.errorMessage.toStdString();
    EXPECT_FALSE(listing.errorMessage.contains(u'\n'));
}
