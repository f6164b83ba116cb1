/*
 * Checks the list of past runs at two levels: the shared store, which keeps the newest entry first
 * and rewrites its file on each change, and the archive code that turns a list into property list
 * bytes and back. Store tests run in a temporary home folder and often decode the file themselves,
 * so memory and disk are compared separately. Damaged input must come out as an empty list in the
 * store, while the decoder itself may also answer with no value. The archive tests at the end need
 * no files and work on bytes alone.
 */
#include "store/ZPHistoryArchive.h"
#include "store/ZPHistoryStore.h"
#include "support/ZPPrinters.h"
#include "support/ZPScopedDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include <plist/plist.h>

namespace {

// The data folder is a member, so it exists before SetUp runs, and the load() there makes the
// shared store drop what an earlier test left and read from the new, empty home.
class HistoryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { store()->load(); }
    void TearDown() override { store()->load(); }

    static ZPHistoryStore *store() { return ZPHistoryStore::shared(); }

    // Creates the folder first, because opening a file for writing doesn't create missing parents.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void writeHistoryFile(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(m_data.historyFile()).path());
        QFile file(m_data.historyFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // No value means either that the file couldn't be opened or that its bytes were refused; an
    // empty list means a valid file without entries.
    std::optional<QList<ZPHistoryItem>> decodedFile() const
    {
        QFile file(m_data.historyFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return ZPHistoryArchive::decode(file.readAll());
    }

    // A binary property list of one dictionary holding only the given keys.
    static QByteArray archiveWithEntry(const std::function<void(plist_t)> &fill)
    {
        // Appending hands the entry over to the root, so freeing the root frees both. The encoded
        // bytes are a separate buffer, copied into the QByteArray before plist_to_bin_free
        // releases it.
        plist_t root = plist_new_array();
        plist_t entry = plist_new_dict();
        fill(entry);
        plist_array_append_item(root, entry);
        char *bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        QByteArray encoded(bytes, qsizetype(length));
        plist_to_bin_free(bytes);
        plist_free(root);
        return encoded;
    }

    ZPScopedDataFolder m_data;
};

TEST_F(HistoryStoreTest, file_lives_in_the_zephyne_data_folder)
{
    EXPECT_EQ(store()->fileURL(), m_data.historyFile());
    EXPECT_TRUE(QFileInfo(QFileInfo(m_data.historyFile()).path()).isDir());
    EXPECT_TRUE(store()->fileURL().startsWith(QDir::homePath()));
}

TEST_F(HistoryStoreTest, new_entries_go_first_and_are_written_to_the_file)
{
    store()->addItemWithKind(0, {QStringLiteral("/a.txt"), QStringLiteral("/b.txt")}, QStringLiteral("a.txt — b.txt"));
    store()->addItemWithKind(2, {QStringLiteral("/x")}, QStringLiteral("Duplicates in x"));
    ASSERT_EQ(store()->items().size(), 2);
    EXPECT_EQ(store()->items().first().kind(), 2);
    EXPECT_EQ(store()->items().last().title(), QStringLiteral("a.txt — b.txt"));

    const std::optional<QList<ZPHistoryItem>> written = decodedFile();
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->size(), 2);
    EXPECT_EQ(written->first().paths(), QStringList{QStringLiteral("/x")});
    EXPECT_EQ(written->last().paths(), (QStringList{QStringLiteral("/a.txt"), QStringLiteral("/b.txt")}));
    EXPECT_EQ(written->last().identifier(), store()->items().last().identifier());
    // The archive holds the date as floating-point seconds, so a millisecond may be lost to
    // rounding on the way through.
    EXPECT_LE(qAbs(written->last().date().msecsTo(store()->items().last().date())), 1);
}

// The loop adds "run 0" to "run 79", which fills the list exactly. One more entry goes to the
// front and pushes out "run 0", leaving "run 1" last, and the file is cut to 80 as well.
TEST_F(HistoryStoreTest, the_eighty_first_entry_drops_the_oldest)
{
    for (int index = 0; index < ZPHistoryStore::kMaxItems; ++index)
        store()->addItemWithKind(1, {}, QStringLiteral("run %1").arg(index));
    ASSERT_EQ(store()->items().size(), 80);
    store()->addItemWithKind(1, {}, QStringLiteral("newest"));
    ASSERT_EQ(store()->items().size(), 80);
    EXPECT_EQ(store()->items().first().title(), QStringLiteral("newest"));
    EXPECT_EQ(store()->items().last().title(), QStringLiteral("run 1"));
    EXPECT_EQ(decodedFile()->size(), 80);
}

// The identifier is an upper-case UUID without braces: 32 hex digits and 4 hyphens make 36
// characters.
TEST_F(HistoryStoreTest, empty_title_becomes_comparison_and_absent_paths_become_empty)
{
    const ZPHistoryItem item = store()->addItemWithKind(0, QStringList(), QString());
    EXPECT_EQ(item.title(), QStringLiteral("Comparison"));
    EXPECT_TRUE(item.paths().isEmpty());
    EXPECT_EQ(item.identifier().size(), 36);
    EXPECT_EQ(item.identifier(), item.identifier().toUpper());
}

TEST_F(HistoryStoreTest, same_run_twice_gives_two_entries)
{
    store()->addItemWithKind(0, {QStringLiteral("/a")}, QStringLiteral("t"));
    store()->addItemWithKind(0, {QStringLiteral("/a")}, QStringLiteral("t"));
    EXPECT_EQ(store()->items().size(), 2);
}

// The "Comparison" title is given only when an entry is added; one loaded without a title keeps an
// empty one, and its stored identifier is kept as it is.
TEST_F(HistoryStoreTest, entry_without_title_reads_back_with_an_empty_title)
{
    writeHistoryFile(archiveWithEntry([](plist_t entry) {
        plist_dict_set_item(entry, "identifier", plist_new_string("0E0F6A3C-4E51-4C22-9B7D-2C1B7A4C9E11"));
        plist_dict_set_item(entry, "kind", plist_new_uint(1));
    }));
    store()->load();
    ASSERT_EQ(store()->items().size(), 1);
    EXPECT_EQ(store()->items().first().title(), QString());
    EXPECT_EQ(store()->items().first().kind(), 1);
    EXPECT_EQ(store()->items().first().identifier(), QStringLiteral("0E0F6A3C-4E51-4C22-9B7D-2C1B7A4C9E11"));
}

// Missing fields are filled in while loading: a new identifier, kind 0, no paths and the current
// time. The lower bound is taken before load(), with a second of slack.
TEST_F(HistoryStoreTest, entry_without_identifier_gets_a_fresh_one_and_defaults)
{
    writeHistoryFile(archiveWithEntry([](plist_t entry) { plist_dict_set_item(entry, "title", plist_new_string("t")); }));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    store()->load();
    ASSERT_EQ(store()->items().size(), 1);
    const ZPHistoryItem item = store()->items().first();
    EXPECT_EQ(item.identifier().size(), 36);
    EXPECT_EQ(item.kind(), 0);
    EXPECT_TRUE(item.paths().isEmpty());
    EXPECT_GE(item.date(), before);
}

struct DamagedFile
{
    const char *name;
    QByteArray bytes;
};

void PrintTo(const DamagedFile &file, std::ostream *out)
{
    *out << file.name;
}

// HistoryStoreTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedHistoryFileTest : public HistoryStoreTest, public ::testing::WithParamInterface<DamagedFile>
{
};

// A file that can't be read must not block the store: the list starts empty, and the next added
// entry overwrites the damaged bytes with a valid archive of one.
TEST_P(DamagedHistoryFileTest, loads_as_empty_and_the_next_entry_replaces_the_file)
{
    writeHistoryFile(GetParam().bytes);
    store()->load();
    EXPECT_TRUE(store()->items().isEmpty());
    store()->addItemWithKind(0, {QStringLiteral("/a")}, QStringLiteral("fresh"));
    const std::optional<QList<ZPHistoryItem>> written = decodedFile();
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->size(), 1);
    EXPECT_EQ(written->first().title(), QStringLiteral("fresh"));
}

// A binary property list ends with a trailer that locates its objects, so the first half alone
// can't be resolved.
QByteArray truncatedArchive()
{
    const QByteArray whole = ZPHistoryArchive::encode({ZPHistoryItem(0, {QStringLiteral("/a")}, QStringLiteral("t"))});
    return whole.left(whole.size() / 2);
}

// These bytes are a well-formed property list, so it is the check on the root's type that has to
// refuse them, not the parser.
QByteArray rootThatIsNotAnArray()
{
    plist_t root = plist_new_dict();
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    QByteArray encoded(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    plist_free(root);
    return encoded;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedHistoryFileTest,
                         ::testing::Values(DamagedFile{"truncated_archive", truncatedArchive()},
                                           DamagedFile{"plain_text", QByteArray("not a property list at all")},
                                           DamagedFile{"empty_file", QByteArray()},
                                           DamagedFile{"root_is_a_dictionary", rootThatIsNotAnArray()}),
                         [](const ::testing::TestParamInfo<DamagedFile> &info) { return std::string(info.param.name); });

// Clearing writes an archive of an empty list instead of leaving the old entries on disk.
TEST_F(HistoryStoreTest, clear_leaves_a_file_that_decodes_to_an_empty_list)
{
    store()->addItemWithKind(0, {}, QStringLiteral("t"));
    store()->clear();
    EXPECT_TRUE(store()->items().isEmpty());
    const std::optional<QList<ZPHistoryItem>> written = decodedFile();
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->isEmpty());
}

TEST_F(HistoryStoreTest, a_file_nested_past_the_bound_reads_as_damaged)
{
    // The text form nests 200000 arrays inside the outer one. Following them by recursion could
    // use up the stack, so the depth has to be refused before that.
    writeHistoryFile("<plist><array>" + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000)
                     + "</array></plist>");
    store()->load();
    EXPECT_TRUE(store()->items().isEmpty());
}

TEST_F(HistoryStoreTest, remove_item_drops_that_entry_only)
{
    const ZPHistoryItem first = store()->addItemWithKind(0, {}, QStringLiteral("first"));
    store()->addItemWithKind(0, {}, QStringLiteral("second"));
    store()->removeItem(first);
    ASSERT_EQ(store()->items().size(), 1);
    EXPECT_EQ(store()->items().first().title(), QStringLiteral("second"));
    EXPECT_EQ(decodedFile()->size(), 1);
}

// The samples cover a date before 2001, a negative kind, an empty path, an empty title and
// non-ASCII text. The 250 ms are a quarter of a second, which binary floating point holds exactly,
// so the dates can be compared for equality.
TEST(HistoryArchive, round_trips_every_field_including_dates_before_the_reference)
{
    const QList<ZPHistoryItem> items = {
        ZPHistoryItem(QStringLiteral("ID-1"), 2, {QStringLiteral("/ä/ö"), QString()},
                      QDateTime(QDate(1999, 5, 1), QTime(10, 0, 0, 250), Qt::UTC), QStringLiteral("Duplicates in ö")),
        ZPHistoryItem(QStringLiteral("ID-2"), -3, {}, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC),
                      QString()),
    };
    const std::optional<QList<ZPHistoryItem>> decoded = ZPHistoryArchive::decode(ZPHistoryArchive::encode(items));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, items);
}

} // namespace

namespace {

// The history file comes from disk and may be cut short or damaged anywhere:
// every prefix and every single-byte change of a real archive must decode to
// a list or to nothing, never crash.
TEST(HistoryArchive, survives_every_prefix_and_byte_change_of_a_real_archive)
{
    const QByteArray whole = ZPHistoryArchive::encode(
        {ZPHistoryItem(2, {QStringLiteral("/one"), QStringLiteral("/two")}, QStringLiteral("Duplicates in one")),
         ZPHistoryItem(0, {QStringLiteral("/a.txt"), QString()}, QString())});
    // The results are dropped because both a list and no value are acceptable here; the test fails
    // only if decoding crashes.
    for (qsizetype length = 0; length < whole.size(); ++length)
        ZPHistoryArchive::decode(whole.left(length));
    for (qsizetype offset = 0; offset < whole.size(); ++offset) {
        for (const char value : {char(0x00), char(0x7f), char(0xff), char(0x5f)}) {
            // Starting from a new copy keeps the damage to one byte at a time. An archive of 300
            // bytes would give 300 prefixes and 1200 altered copies.
            QByteArray damaged = whole;
            damaged[offset] = value;
            ZPHistoryArchive::decode(damaged);
        }
    }
    EXPECT_EQ(ZPHistoryArchive::decode(whole)->size(), 2);
}

// A date stored as "not a number" reaches the decoder as the most negative
// 32-bit seconds and microseconds.
TEST(HistoryArchive, date_that_is_not_a_number_decodes_to_the_earliest_date_it_stands_for)
{
    // 3:25:45 after the start of 2001 is 3 * 3600 + 25 * 60 + 45 = 12345 seconds, a value whose
    // encoding can be searched for in the bytes.
    QByteArray bytes = ZPHistoryArchive::encode(
        {ZPHistoryItem(QStringLiteral("ID"), 0, {}, QDateTime(QDate(2001, 1, 1), QTime(3, 25, 45), Qt::UTC), QString())});
    const QByteArray storedDate = QByteArray::fromHex("3340c81c8000000000");  // 12345.0 seconds
    const qsizetype date = bytes.indexOf(storedDate);
    ASSERT_GE(date, 0);
    // The first byte marks the object as a date and stays; the eight after it are the number. The
    // replacement has the same length, so the offsets stored in the archive still fit.
    bytes.replace(date + 1, 8, QByteArray::fromHex("7ff8000000000000"));
    const std::optional<QList<ZPHistoryItem>> decoded = ZPHistoryArchive::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    const qint64 leastSeconds = std::numeric_limits<int32_t>::min();
    // The least 32-bit value taken as microseconds is 2147483 ms after division, so the expected
    // date lies 2147483648000 + 2147483 = 2147485795483 ms before the start of 2001.
    const qint64 leastFractionMilliseconds = -qint64(std::numeric_limits<int32_t>::min()) / 1000;
    EXPECT_EQ(decoded->first().date(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)
                                           .addMSecs(leastSeconds * 1000 - leastFractionMilliseconds));
}

TEST(HistoryArchive, string_with_a_zero_byte_inside_is_read_without_stopping_the_program)
{
    QByteArray bytes = ZPHistoryArchive::encode({ZPHistoryItem(0, {}, QStringLiteral("abcdefgh"))});
    const qsizetype title = bytes.indexOf("abcdefgh");
    ASSERT_GE(title, 0);
    // The title's bytes become "abc", a zero and "efgh". Only the part before the zero is checked,
    // so what follows it may be kept or cut.
    bytes[title + 3] = '\0';
    const std::optional<QList<ZPHistoryItem>> decoded = ZPHistoryArchive::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->first().title().startsWith(QLatin1String("abc")));
}

} // namespace
