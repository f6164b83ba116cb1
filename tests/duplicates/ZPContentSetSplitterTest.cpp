/*
 * Checks how files of one size are split into sets of equal content, and how the descriptors for
 * reading many files at once are rationed. Short words are turned into files of one chunk per
 * letter, so a case shows at which chunk its files part. The splitter gets pointers to the
 * records, returns sets of those same pointers with a digest, and reports unreadable files in a
 * separate list. Further tests change files after their records are made, or lower the descriptor
 * limit before the split.
 */
#include "duplicates/ZPContentSetSplitter.h"
#include "duplicates/ZPDescriptorReservation.h"
#include "support/ZPScopedDescriptorLimit.h"
#include "support/ZPTempTree.h"

#include <QCryptographicHash>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <unistd.h>
#include <ostream>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr qint64 kChunk = 4096;

// One chunk of bytes per letter, so a file reads as a word: "AAB" is two
// chunks of A's bytes and one of B's.
QByteArray contentOf(const char *letters, qint64 trimmedBytes)
{
    QByteArray content;
    for (const char *letter = letters; *letter; ++letter) {
        // The position restarts with each letter, so a chunk depends on its letter alone and equal
        // letters give equal chunks. Two different letters differ at every position: B's bytes are
        // A's plus 13, modulo 256. The last term keeps the pattern from simply repeating every 256
        // bytes.
        for (qint64 index = 0; index < kChunk; ++index)
            content.append(char(*letter * 13 + index * 7 + index / 251));
    }
    content.chop(trimmedBytes);
    return content;
}

// Files written from words, and their records as a scan would make them.
class SplitterFiles
{
public:
    // The words of one case must have the same length, since the splitter is given a single size
    // for all the files.
    SplitterFiles(const std::vector<const char *> &words, qint64 trimmedBytes)
    {
        for (size_t index = 0; index < words.size(); ++index) {
            const QByteArray content = contentOf(words[index], trimmedBytes);
            const QString path = m_tree.write(QStringLiteral("f%1").arg(index), content);
            m_records.push_back(ZPDuplicateScanRecord{QFile::encodeName(path), quint64(content.size()), 0, false, {}, {}});
            m_contents.push_back(content);
        }
        // The pointers lead into m_records, so no record may be removed or moved once they are
        // taken.
        for (ZPDuplicateScanRecord &record : m_records)
            m_pointers.push_back(&record);
    }

    const std::vector<ZPDuplicateScanRecord *> &records() const { return m_pointers; }
    // Takes the first record's size for all, so there must be at least one word.
    quint64 fileSize() const { return m_records.front().size; }
    const QByteArray &content(size_t index) const { return m_contents[index]; }
    ZPTempTree &tree() { return m_tree; }

    // A record that is not one of these gives the number of files, an index that no expected set
    // contains.
    size_t indexOf(const ZPDuplicateScanRecord *record) const
    {
        return size_t(std::find(m_pointers.begin(), m_pointers.end(), record) - m_pointers.begin());
    }

private:
    ZPTempTree m_tree;
    std::deque<ZPDuplicateScanRecord> m_records;
    std::vector<ZPDuplicateScanRecord *> m_pointers;
    std::vector<QByteArray> m_contents;
};

} // namespace

struct SplitCase {
    const char *name;
    std::vector<const char *> words;
    qint64 trimmedBytes;  // taken off the end of every file
    // File indexes, set by set. A file without an equal partner appears in no set.
    std::vector<std::vector<size_t>> expectedSets;
};

void PrintTo(const SplitCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class ContentSetSplit : public ::testing::TestWithParam<SplitCase> {};

// Every set holds exactly the files of equal bytes, in the order given, and
// carries the SHA-256 of its content, however the sets parted on the way.
TEST_P(ContentSetSplit, sets_are_the_files_of_equal_bytes_with_their_digest)
{
    const SplitCase &testCase = GetParam();
    SplitterFiles files(testCase.words, testCase.trimmedBytes);
    std::vector<ZPContentSetSplitter::Failure> failures;
    const std::optional<std::vector<ZPContentSetSplitter::Set>> split =
        ZPContentSetSplitter::split(files.records(), files.fileSize(), kChunk, failures);
    // No value would mean that the split could not be decided, which is different from an empty
    // list of sets.
    ASSERT_TRUE(split.has_value());
    const std::vector<ZPContentSetSplitter::Set> &sets = *split;

    EXPECT_THAT(failures, IsEmpty());
    std::vector<std::vector<size_t>> found;
    for (const ZPContentSetSplitter::Set &set : sets) {
        std::vector<size_t> indexes;
        for (const ZPDuplicateScanRecord *record : set.records)
            indexes.push_back(files.indexOf(record));
        found.push_back(indexes);
        EXPECT_EQ(set.digest, QCryptographicHash::hash(files.content(indexes.front()), QCryptographicHash::Sha256))
            << "set of file " << indexes.front();
    }
    // Compares the order of the sets as well as the order of the files inside them.
    EXPECT_EQ(found, testCase.expectedSets);
}

// In sets_part_again_later, file 4 leaves at the second chunk. The third parts files 0, 1 and 5
// from 2, 3, 6 and 7. The fourth drops file 5, now alone, and parts 2 and 3 from 6 and 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentSetSplit,
    ::testing::Values(
        SplitCase{"all_equal", {"AAAA", "AAAA", "AAAA"}, 0, {{0, 1, 2}}},
        SplitCase{"two_sets_part_at_the_last_chunk", {"AAAB", "AAAC", "AAAB", "AAAC"}, 0, {{0, 2}, {1, 3}}},
        SplitCase{"two_sets_part_at_the_first_chunk", {"BAAA", "CAAA", "CAAA", "BAAA"}, 0, {{0, 3}, {1, 2}}},
        SplitCase{"first_file_parts_the_rest_stay", {"BAAA", "AAAA", "AAAA"}, 0, {{1, 2}}},
        SplitCase{"sets_part_again_later",
                  {"ABBA", "ABBA", "ABCA", "ABCA", "ACCA", "ABBB", "ABCB", "ABCB"},
                  0,
                  {{0, 1}, {2, 3}, {6, 7}}},
        SplitCase{"only_the_last_byte_differs", {"AAAB", "AAAC"}, 1, {}},
        SplitCase{"size_not_a_multiple_of_the_chunk", {"AAB", "AAB", "AAC"}, 100, {{0, 1}}},
        SplitCase{"no_two_files_equal", {"AB", "BA", "CC"}, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ContentSetSplit, files_that_cannot_be_read_drop_out_with_their_reason)
{
    SplitterFiles files({"AAA", "AAA", "AAA", "AAA"}, 0);
    const std::vector<ZPDuplicateScanRecord *> &records = files.records();
    QFile::remove(QFile::decodeName(records[1]->nativePath));
    // Writes a shorter file under the same name, 8192 bytes where the record says 12288. The tree
    // takes names below its root, hence the cut down to the last part of the path.
    files.tree().write(QFile::decodeName(records[2]->nativePath).section(QLatin1Char('/'), -1), contentOf("AA", 0));

    std::vector<ZPContentSetSplitter::Failure> failures;
    const std::optional<std::vector<ZPContentSetSplitter::Set>> split =
        ZPContentSetSplitter::split(records, files.fileSize(), kChunk, failures);
    ASSERT_TRUE(split.has_value());
    const std::vector<ZPContentSetSplitter::Set> &sets = *split;

    ASSERT_EQ(sets.size(), 1u);
    // Files 0 and 3 still form a set although both files between them failed.
    EXPECT_THAT(sets[0].records, ElementsAre(records[0], records[3]));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].record, records[1]);
    EXPECT_EQ(failures[0].reason, QStringLiteral("No such file or directory"));
    EXPECT_EQ(failures[1].record, records[2]);
    EXPECT_EQ(failures[1].reason, QStringLiteral("changed size while it was read"));
}

// The chunks of every file read side by side share one buffer of the budget's
// size: for any number of files they must fit it.
TEST(ContentSetSplit, chunks_of_any_number_of_files_fit_the_buffer)
{
    EXPECT_EQ(ZPContentSetSplitter::chunkBytesFor(2), ZPContentSetSplitter::kMaxChunkBytes);
    for (qsizetype files = 1; files <= ZPContentSetSplitter::kMaxFiles; ++files) {
        const qint64 chunk = ZPContentSetSplitter::chunkBytesFor(files);
        // The chunk shrinks as files are added, but stays a multiple of 4096 and never falls below
        // the minimum, even at kMaxFiles.
        EXPECT_LE(chunk * files, ZPContentSetSplitter::kBufferBudgetBytes) << files << " files";
        EXPECT_EQ(chunk % 4096, 0) << files << " files";
        EXPECT_GE(chunk, ZPContentSetSplitter::kMinChunkBytes) << files << " files";
    }
}

// A file replaced by a link after it was listed is not read through the
// link: the link's target would look like a copy of itself.
TEST(ContentSetSplit, a_link_put_in_a_listed_files_place_is_not_followed)
{
    SplitterFiles files({"AAB", "AAC"}, 0);
    const std::vector<ZPDuplicateScanRecord *> &records = files.records();
    const QString replaced = QFile::decodeName(records[1]->nativePath);
    // The old file has to go first, because a link cannot be made under a name that exists.
    ASSERT_TRUE(QFile::remove(replaced));
    ASSERT_TRUE(QFile::link(QFile::decodeName(records[0]->nativePath), replaced));

    std::vector<ZPContentSetSplitter::Failure> failures;
    const auto split = ZPContentSetSplitter::split(records, files.fileSize(), kChunk, failures);
    ASSERT_TRUE(split.has_value());
    // Reading through the link would give file 0's bytes twice and so a false set of both files,
    // although the words differ.
    EXPECT_THAT(*split, IsEmpty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].record, records[1]);
    EXPECT_EQ(failures[0].reason, QStringLiteral("is no longer a regular file"));
}

TEST(DescriptorReservation, reservations_share_half_the_soft_limit)
{
    const ZPScopedDescriptorLimit limit(64);
    // Half of 64 is 32. With 20 taken, 13 more would make 33 and are refused, while 12 fill the
    // budget exactly.
    EXPECT_EQ(ZPDescriptorReservation::budget(), 32);
    const ZPDescriptorReservation first(20);
    EXPECT_TRUE(first.isGranted());
    {
        const ZPDescriptorReservation tooMany(13);
        EXPECT_FALSE(tooMany.isGranted());
        // Succeeds only if the refused request has taken nothing from the budget.
        const ZPDescriptorReservation rest(12);
        EXPECT_TRUE(rest.isGranted());
    }
    // The 12 of the inner block were given back when it ended, so the same number fits again.
    const ZPDescriptorReservation again(12);
    EXPECT_TRUE(again.isGranted());
}

// With no descriptor to spare, nothing is decided and no file is blamed.
TEST(ContentSetSplit, running_out_of_descriptors_gives_no_answer)
{
    SplitterFiles files({"AA", "AA", "AA", "AA", "AA", "AA", "AA", "AA"}, 0);
    // dup returns the lowest free descriptor, which shows where free numbers begin.
    const int probe = ::dup(0);
    ASSERT_GE(probe, 0);
    ::close(probe);
    // Leaves at most three descriptors, the probe's number and the two after it, for eight files.
    // The limit comes after the files are written, as writing them needs descriptors too.
    const ZPScopedDescriptorLimit limit(rlim_t(probe) + 3);
    std::vector<ZPContentSetSplitter::Failure> failures;
    // An empty list of sets would wrongly say that no two files are equal, so the answer has to be
    // nullopt.
    EXPECT_EQ(ZPContentSetSplitter::split(files.records(), files.fileSize(), kChunk, failures), std::nullopt);
    EXPECT_THAT(failures, IsEmpty());
}
