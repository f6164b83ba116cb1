/*
 * Runs whole duplicate scans over temporary trees and compares the groups found with the sets of
 * files known to be equal. A scan walks the folders, digests the candidates and returns groups,
 * reporting progress on the way and listing paths it could not read. The tests cover which files
 * the walk reaches, the digest on both sides of the small-file limit, the order and naming of
 * groups, and scans that are stopped, run side by side or see a file change. Several of them act
 * from inside the progress callback, so they depend on the order in which the reports come.
 */
#include "duplicates/ZPContentSetSplitter.h"
#include "duplicates/ZPDuplicateEngine.h"
#include "support/ZPDuplicatePrinters.h"
#include "support/ZPScopedDescriptorLimit.h"
#include "support/ZPTempTree.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <ostream>
#include <gmock/gmock.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using PathSets = std::set<std::set<QString>>;

// Passes no progress callback and no stop flag; tests that need either call scanURLs themselves.
QList<ZPDuplicateGroup> scan(const QStringList &folders, QList<ZPUnreadablePath> *unreadable = nullptr,
                             const ZPDuplicateScanOptions &options = {})
{
    QList<QUrl> urls;
    for (const QString &folder : folders)
        urls.append(QUrl::fromLocalFile(folder));
    return ZPDuplicateEngine::scanURLs(urls, options, {}, nullptr, unreadable);
}

// The groups as sets of paths relative to the tree, order left out.
PathSets relativePathSets(const ZPTempTree &tree, const QList<ZPDuplicateGroup> &groups)
{
    PathSets sets;
    for (const ZPDuplicateGroup &group : groups) {
        std::set<QString> paths;
        // The extra 1 drops the slash after the root, so with a root of /tmp/t the path /tmp/t/a/b
        // becomes a/b.
        for (const ZPDuplicateFile &file : group.files)
            paths.insert(file.path.mid(tree.root().size() + 1));
        // Two groups with the same paths would melt into one entry here, which is why some tests
        // check the number of groups as well.
        sets.insert(paths);
    }
    return sets;
}

// Equal size and seed give equal bytes, while seeds that differ as chars change the content from
// the first byte on. The index / 251 term keeps the sequence from repeating every 256 bytes.
QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype index = 0; index < size; ++index)
        bytes[index] = char(seed + index * 7 + index / 251);
    return bytes;
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Works out the expected small-file digest on its own: the size as eight little-endian bytes, then
// the content. A file of one byte is hashed as 01, seven zero bytes and that byte, nine bytes in
// all.
QString sizePrefixedSha256Hex(const QByteArray &bytes)
{
    QByteArray prefixed(8, Qt::Uninitialized);
    qToLittleEndian<quint64>(quint64(bytes.size()), prefixed.data());
    return sha256Hex(prefixed + bytes);
}

} // namespace

// The two files are equal byte for byte, yet a size of zero keeps them out of the result.
TEST(DuplicateScan, empty_files_are_never_duplicates)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("a"), QByteArray());
    tree.write(QStringLiteral("b"), QByteArray());
    EXPECT_THAT(scan({tree.root()}), IsEmpty());
}

struct BoundaryCase {
    const char *name;
    qsizetype size;
    bool digestCoversSize;  // the small-file digest: size then content
};

void PrintTo(const BoundaryCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class DuplicateScanBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(DuplicateScanBoundary, identical_files_are_grouped_under_the_right_digest)
{
    ZPTempTree tree;
    const QByteArray content = pattern(GetParam().size, 'a');
    tree.write(QStringLiteral("one.bin"), content);
    tree.write(QStringLiteral("two.bin"), content);
    const QList<ZPDuplicateGroup> groups = scan({tree.root()});
    ASSERT_EQ(groups.size(), 1);
    // The expected key is computed with Qt from the content, not with the engine, so a change in
    // what the digest covers shows up here.
    const QString expected = GetParam().digestCoversSize ? sizePrefixedSha256Hex(content) : sha256Hex(content);
    EXPECT_EQ(groups[0].groupKey, expected);
    EXPECT_EQ(groups[0].fileSize, quint64(content.size()));
    for (const ZPDuplicateFile &file : groups[0].files)
        EXPECT_EQ(file.sha256, expected);
}

// 524'288 is the last size whose digest includes the length, and one byte more switches to the
// plain SHA-256. The last case leaves a single byte after a whole number of mebibytes.
INSTANTIATE_TEST_SUITE_P(Cases, DuplicateScanBoundary,
                         ::testing::Values(BoundaryCase{"one_byte", 1, true},
                                           BoundaryCase{"largest_small_file_524288", 524'288, true},
                                           BoundaryCase{"smallest_large_file_524289", 524'289, false},
                                           BoundaryCase{"eight_mebibytes_and_one", 8 * 1024 * 1024 + 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct MiddleCase {
    const char *name;
    qsizetype size;
    qsizetype changedOffset;
};

void PrintTo(const MiddleCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class DuplicateScanMiddle : public ::testing::TestWithParam<MiddleCase> {};

TEST_P(DuplicateScanMiddle, files_differing_in_one_byte_are_not_grouped)
{
    ZPTempTree tree;
    const QByteArray content = pattern(GetParam().size, 'q');
    QByteArray changed = content;
    // XOR with a value other than zero always alters the byte, whereas writing a fixed value could
    // happen to match what is there.
    changed[GetParam().changedOffset] = char(changed[GetParam().changedOffset] ^ 0x5A);
    tree.write(QStringLiteral("one.bin"), content);
    tree.write(QStringLiteral("two.bin"), changed);
    // A second true copy means a group must be found, so the test cannot pass because the scan
    // found nothing at all.
    tree.write(QStringLiteral("three.bin"), content);
    EXPECT_EQ(relativePathSets(tree, scan({tree.root()})), PathSets({{QStringLiteral("one.bin"), QStringLiteral("three.bin")}}));
}

// The offsets around the head and tail take both as 65'536 bytes long. Offset 65'536 is the first
// byte after the head, and 1'048'576 - 65'537 = 983'039 is the last one before the tail, which
// starts at 983'040. A comparison of the ends alone would miss both changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateScanMiddle,
    ::testing::Values(MiddleCase{"one_mebibyte_middle", 1 << 20, 1 << 19},
                      MiddleCase{"just_after_the_head", 1 << 20, 65'536},
                      MiddleCase{"just_before_the_tail", 1 << 20, (1 << 20) - 65'537},
                      MiddleCase{"small_file_middle", 524'288, 262'144},
                      MiddleCase{"past_the_first_read_chunk", 5 * 1024 * 1024, 4 * 1024 * 1024 + 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DuplicateScan, overlapping_and_repeated_folders_list_each_file_once)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("top/a.txt"), "same");
    tree.write(QStringLiteral("top/sub/b.txt"), "same");
    // The same result is due whether a folder is given twice, the inner one first or the outer one
    // first. A file listed twice would otherwise pass as a duplicate of itself.
    const PathSets expected = {{QStringLiteral("top/a.txt"), QStringLiteral("top/sub/b.txt")}};
    EXPECT_EQ(relativePathSets(tree, scan({tree.path(QStringLiteral("top")), tree.path(QStringLiteral("top"))})), expected);
    EXPECT_EQ(relativePathSets(tree, scan({tree.path(QStringLiteral("top/sub")), tree.path(QStringLiteral("top"))})), expected);
    EXPECT_EQ(relativePathSets(tree, scan({tree.path(QStringLiteral("top")), tree.path(QStringLiteral("top/sub"))})), expected);
}

TEST(DuplicateScan, folder_reached_through_a_link_to_it_is_listed_once)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("real/a.txt"), "same");
    tree.write(QStringLiteral("real/b.txt"), "same");
    tree.symlink(QStringLiteral("alias"), tree.path(QStringLiteral("real")));
    const QList<ZPDuplicateGroup> groups = scan({tree.path(QStringLiteral("alias")), tree.path(QStringLiteral("real"))});
    ASSERT_EQ(groups.size(), 1);
    // Only the number is checked, since the paths may start with either alias or real. Listing the
    // folder under both names would give four files.
    EXPECT_EQ(groups[0].files.size(), 2);
}

TEST(DuplicateScan, followed_links_reach_each_file_and_folder_once)
{
    ZPDuplicateScanOptions options;
    options.scan.followSymlinks = true;
    ZPTempTree tree;
    tree.write(QStringLiteral("left/a.txt"), "same");
    tree.write(QStringLiteral("right/b.txt"), "same");
    // These links form cycles: left leads to right and back, and loop leads left into itself. A
    // walk that did not remember the folders it had entered would keep going round, and to-a.txt
    // would add a.txt a second time.
    tree.symlink(QStringLiteral("left/to-right"), tree.path(QStringLiteral("right")));
    tree.symlink(QStringLiteral("right/to-left"), tree.path(QStringLiteral("left")));
    tree.symlink(QStringLiteral("left/to-a.txt"), tree.path(QStringLiteral("left/a.txt")));
    tree.symlink(QStringLiteral("left/loop"), tree.path(QStringLiteral("left")));
    EXPECT_EQ(relativePathSets(tree, scan({tree.path(QStringLiteral("left")), tree.path(QStringLiteral("right"))}, nullptr, options)),
              PathSets({{QStringLiteral("left/a.txt"), QStringLiteral("right/b.txt")}}));
}

TEST(DuplicateScan, links_are_left_alone_unless_followed)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("outside/a.txt"), "same");
    tree.write(QStringLiteral("outside/b.txt"), "same");
    tree.symlink(QStringLiteral("scanned/to-a.txt"), tree.path(QStringLiteral("outside/a.txt")));
    tree.symlink(QStringLiteral("scanned/to-outside"), tree.path(QStringLiteral("outside")));
    tree.write(QStringLiteral("scanned/c.txt"), "same");
    // With links ignored, c.txt is the only file left in the folder, and one file forms no group.
    EXPECT_THAT(scan({tree.path(QStringLiteral("scanned"))}), IsEmpty());

    ZPDuplicateScanOptions options;
    options.scan.followSymlinks = true;
    // Files reached through a link are expected under the path of their target, not under scanned.
    // a.txt is reachable both by its own link and through to-outside, and still appears once.
    EXPECT_EQ(relativePathSets(tree, scan({tree.path(QStringLiteral("scanned"))}, nullptr, options)),
              PathSets({{QStringLiteral("outside/a.txt"), QStringLiteral("outside/b.txt"), QStringLiteral("scanned/c.txt")}}));
}

TEST(DuplicateScan, hard_links_are_one_file_recorded_under_the_first_path)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("a.txt"), "same content");
    tree.hardLink(QStringLiteral("b.txt"), QStringLiteral("a.txt"));
    // Two names of one inode are a single file, so there is nothing to pair it with.
    EXPECT_THAT(scan({tree.root()}), IsEmpty());

    // This copy has an inode of its own, so it forms a group with a.txt, while b.txt stays out as
    // a further name of a file already recorded.
    tree.write(QStringLiteral("c.txt"), "same content");
    const QList<ZPDuplicateGroup> groups = scan({tree.root()});
    EXPECT_EQ(relativePathSets(tree, groups), PathSets({{QStringLiteral("a.txt"), QStringLiteral("c.txt")}}));
    // c.txt, the newest, is kept; removing a.txt frees nothing while b.txt,
    // its other name, stays.
    ASSERT_EQ(groups.size(), 1);
    EXPECT_TRUE(groups[0].files[0].keep);
    EXPECT_EQ(groups[0].files[1].linkCount, 2u);
    EXPECT_EQ(ZPDuplicateEngine::reclaimableBytesInGroups(groups), 0u);
}

TEST(DuplicateScan, hidden_entries_are_skipped_unless_included)
{
    ZPTempTree tree;
    tree.write(QStringLiteral("a.txt"), "same");
    tree.write(QStringLiteral(".b.txt"), "same");
    // The name c.txt is not hidden itself; it is the dot in the folder's name that has to keep it
    // out.
    tree.write(QStringLiteral(".cache/c.txt"), "same");
    EXPECT_THAT(scan({tree.root()}), IsEmpty());

    ZPDuplicateScanOptions options;
    options.scan.includeHidden = true;
    EXPECT_EQ(relativePathSets(tree, scan({tree.root()}, nullptr, options)),
              PathSets({{QStringLiteral("a.txt"), QStringLiteral(".b.txt"), QStringLiteral(".cache/c.txt")}}));
}

// Opening a fifo for reading waits for a writer, so a scan that opened one
// would never return; the scan runs apart so that the test can fail instead.
TEST(DuplicateScan, fifos_and_sockets_are_never_opened)
{
    ZPDuplicateScanOptions options;
    // Links are followed so that to-pipe offers a second way to the fifo, which must be turned
    // down by what it leads to.
    options.scan.followSymlinks = true;
    ZPTempTree tree;
    tree.write(QStringLiteral("a.txt"), "same");
    tree.write(QStringLiteral("b.txt"), "same");
    const QString fifo = tree.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    tree.symlink(QStringLiteral("to-pipe"), fifo);

    auto running = std::async(std::launch::async, [&] { return scan({tree.root()}, nullptr, options); });
    if (running.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // The future made by std::async waits for its task when it is destroyed, so leaving the
        // test now would hang as well. Opening the write end lets the blocked reader go on, and
        // closing it gives that reader the end of the file. O_NONBLOCK keeps this open from
        // waiting in turn when nobody is reading.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        ::close(writer);
        FAIL() << "the scan opened the fifo and hung";
    }
    EXPECT_EQ(relativePathSets(tree, running.get()), PathSets({{QStringLiteral("a.txt"), QStringLiteral("b.txt")}}));
}

TEST(DuplicateScan, unreadable_files_and_folders_drop_out_and_are_listed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    ZPTempTree tree;
    tree.write(QStringLiteral("a.txt"), "same");
    tree.write(QStringLiteral("b.txt"), "same");
    tree.write(QStringLiteral("locked.txt"), "same");
    tree.write(QStringLiteral("closed/c.txt"), "same");
    // Permissions go only after all files are written, since c.txt could not be created in a
    // closed folder.
    tree.removePermissions(QStringLiteral("locked.txt"));
    tree.removePermissions(QStringLiteral("closed"));
    QList<ZPUnreadablePath> unreadable;
    EXPECT_EQ(relativePathSets(tree, scan({tree.root()}, &unreadable)),
              PathSets({{QStringLiteral("a.txt"), QStringLiteral("b.txt")}}));
    std::set<QString> unreadablePaths;
    for (const ZPUnreadablePath &entry : unreadable)
        unreadablePaths.insert(entry.path);
    // The closed folder stands for what is in it: c.txt gets no entry of its own, because the walk
    // cannot see it.
    EXPECT_EQ(unreadablePaths, std::set<QString>({tree.path(QStringLiteral("locked.txt")), tree.path(QStringLiteral("closed"))}));
}

TEST(DuplicateScan, groups_sort_by_size_then_by_name_in_numeric_order)
{
    ZPTempTree tree;
    const QByteArray small = pattern(1000, 's');
    const QByteArray smallOther = pattern(1000, 't');
    const QByteArray large = pattern(2000, 'l');
    tree.write(QStringLiteral("a/File10"), small);
    tree.write(QStringLiteral("b/x"), small);
    tree.write(QStringLiteral("a/file2"), smallOther);
    tree.write(QStringLiteral("b/y"), smallOther);
    tree.write(QStringLiteral("a/zebra"), large);
    tree.write(QStringLiteral("b/z"), large);
    // The larger size puts zebra first. The other two groups tie at 1000 bytes, so their names
    // decide: 2 comes before 10 and case is ignored, whereas comparing plain characters would put
    // File10 before file2.
    QStringList names;
    for (const ZPDuplicateGroup &group : scan({tree.root()}))
        names.append(group.displayName);
    EXPECT_EQ(names, QStringList({QStringLiteral("zebra"), QStringLiteral("file2"), QStringLiteral("File10")}));
}

// The folders a and b fix which file is found first, and category is the number expected from that
// file's name.
struct FirstFileCase {
    const char *name;
    const char *firstFile;
    const char *secondFile;
    qint64 category;
};

void PrintTo(const FirstFileCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class DuplicateScanFirstFile : public ::testing::TestWithParam<FirstFileCase> {};

TEST_P(DuplicateScanFirstFile, name_and_category_come_from_the_first_file_found)
{
    ZPTempTree tree;
    // Both files start with the bytes of a JPEG header, yet the case that finds a/copy first
    // expects 6 and not 1. The category therefore has to follow the file name and not the content.
    tree.write(QString::fromUtf8(GetParam().firstFile), "\xFF\xD8\xFF\xE0 not really a photo");
    tree.write(QString::fromUtf8(GetParam().secondFile), "\xFF\xD8\xFF\xE0 not really a photo");
    const QList<ZPDuplicateGroup> groups = scan({tree.root()});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].displayName, QFileInfo(QString::fromUtf8(GetParam().firstFile)).fileName());
    EXPECT_EQ(groups[0].category, GetParam().category);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateScanFirstFile,
                         ::testing::Values(FirstFileCase{"jpeg_first", "a/photo.jpg", "b/copy", 1},
                                           FirstFileCase{"copy_without_extension_first", "a/copy", "b/photo.jpg", 6}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DuplicateScan, progress_reports_its_texts_and_never_goes_back)
{
    ZPTempTree tree;
    // The size depends on index % 3 and the content on index % 5, so two files are equal when
    // their indexes agree modulo 15. That makes 15 groups of 4 files.
    for (int index = 0; index < 60; ++index)
        tree.write(QStringLiteral("f%1.dat").arg(index), pattern(700'000 + (index % 3), char(index % 5)));
    struct Report {
        QString status;
        double fraction;
    };
    std::vector<Report> reports;
    const QList<ZPDuplicateGroup> groups = ZPDuplicateEngine::scanURLs(
        {QUrl::fromLocalFile(tree.root())}, ZPDuplicateScanOptions{}, [&](const QString &status, double fraction) { reports.push_back({status, fraction}); });
    EXPECT_EQ(groups.size(), 15);

    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports.front().status, QStringLiteral("Finding files…"));
    EXPECT_DOUBLE_EQ(reports.front().fraction, 0.01);
    EXPECT_EQ(reports.back().status, QStringLiteral("Finishing…"));
    EXPECT_DOUBLE_EQ(reports.back().fraction, 1.0);
    std::vector<QString> comparing;
    // The callback only records and the checks run after the scan, so the reports are judged in
    // the order in which they arrived.
    double previous = 0;
    for (const Report &report : reports) {
        EXPECT_GE(report.fraction, previous) << report.status.toStdString();
        previous = report.fraction;
        // The space after the ellipsis tells the running counts from the very first report, which
        // has no number and stands at 0.01, below this range.
        if (report.status.startsWith(QStringLiteral("Finding files… "))) {
            EXPECT_TRUE(report.fraction >= 0.02 && report.fraction <= 0.18) << report.fraction;
        }
        if (report.status.startsWith(QStringLiteral("Comparing ")))
            comparing.push_back(report.status);
    }
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const Report &r) { return r.status == QStringLiteral("Finding files… 48"); }));
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const Report &r) { return r.status == QStringLiteral("Found 60 files") && r.fraction == 0.2; }));
    // There are fewer reports than files, 15 for 60, but the last one must have counted them all.
    ASSERT_EQ(comparing.size(), 15u);
    EXPECT_TRUE(comparing.back().endsWith(QStringLiteral("  60/60")));
}

// Many files of few sizes, shared and differing contents, hashed on every
// core while the walk runs: the groups must be exactly the sets of files
// with equal bytes.
TEST(DuplicateScan, groups_equal_the_sets_of_byte_identical_files)
{
    ZPTempTree tree;
    // The fixed seed gives the same tree on each run, so a failure can be repeated.
    QRandomGenerator random(20261216);
    const qsizetype sizes[] = {1, 100, 524'288, 524'289, 300'000, 1'000'000};
    std::map<QByteArray, std::set<QString>> pathsByContent;
    for (int index = 0; index < 400; ++index) {
        const qsizetype size = sizes[random.bounded(int(std::size(sizes)))];
        // With six sizes and three seeds there are 18 base contents for 400 files, so many files
        // are equal.
        QByteArray content = pattern(size, char(random.bounded(3)));
        // About one file in four gets a random byte at a random place. The new byte may equal the
        // old one, which does no harm, because the expected sets are built from the final content.
        if (random.bounded(4) == 0)
            content[random.bounded(int(size))] = char(random.bounded(256));
        const QString relative = QStringLiteral("d%1/f%2").arg(random.bounded(7)).arg(index);
        tree.write(relative, content);
        // The whole content is the key, so the expected sets rest on equal bytes and on no digest.
        pathsByContent[content].insert(relative);
    }
    PathSets expected;
    for (const auto &[content, paths] : pathsByContent) {
        // A content held by a single file is no duplicate and must not show up in the result.
        if (paths.size() >= 2)
            expected.insert(paths);
    }
    EXPECT_EQ(relativePathSets(tree, scan({tree.root()})), expected);
}

// More large files share their head and tail than can be read side by side:
// they are digested one by one, with the same groups and digests.
TEST(DuplicateScan, more_large_candidates_than_can_be_read_side_by_side)
{
    ZPTempTree tree;
    const QByteArray content = pattern(524'289, 'm');
    QByteArray middleChanged = content;
    // This offset lies well inside the file: with ends of 65'536 bytes the tail starts at 524'289
    // - 65'536 = 458'753. other.bin therefore shares head, tail and size with the copies, and only
    // a full read can tell it apart.
    middleChanged[262'144] = char(middleChanged[262'144] ^ 0x33);
    std::set<QString> copies;
    // The <= is meant: it makes kMaxFiles + 1 copies, one more than can be read side by side even
    // before other.bin is counted.
    for (qsizetype index = 0; index <= ZPContentSetSplitter::kMaxFiles; ++index) {
        const QString name = QStringLiteral("copy%1.bin").arg(index);
        tree.write(name, content);
        copies.insert(name);
    }
    tree.write(QStringLiteral("other.bin"), middleChanged);

    const QList<ZPDuplicateGroup> groups = scan({tree.root()});
    EXPECT_EQ(relativePathSets(tree, groups), PathSets({copies}));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].groupKey, sha256Hex(content));
}

// Scans running at once share the descriptors the process may open: none
// of them loses a file for want of one.
TEST(DuplicateScan, scans_at_once_under_a_low_descriptor_limit_lose_no_file)
{
    constexpr int kScans = 3;
    std::vector<std::unique_ptr<ZPTempTree>> trees;
    PathSets expected;
    // Inside this loop the counter hides the function scan, which the lambda further down calls.
    for (int scan = 0; scan < kScans; ++scan) {
        trees.push_back(std::make_unique<ZPTempTree>());
        for (int sizeIndex = 0; sizeIndex < 3; ++sizeIndex) {
            // Sizes just above 524'288 make these large files. Each tree has 3 sets of 10, so the
            // three scans have 90 files between them, well over the limit of 48 set below.
            const QByteArray content = pattern(530'000 + sizeIndex, char('a' + sizeIndex));
            std::set<QString> copies;
            for (int copy = 0; copy < 10; ++copy) {
                const QString name = QStringLiteral("s%1/c%2.bin").arg(sizeIndex).arg(copy);
                trees.back()->write(name, content);
                copies.insert(name);
            }
            // All trees hold the same relative names, so the sets of the first one serve for the
            // others too.
            if (scan == 0)
                expected.insert(copies);
        }
    }
    // The limit is set only after the trees are written. It is declared before the futures, so
    // these are destroyed first and no scan is still running when it ends.
    const ZPScopedDescriptorLimit limit(48);
    std::vector<std::future<std::pair<QList<ZPDuplicateGroup>, QList<ZPUnreadablePath>>>> scans;
    for (const auto &tree : trees) {
        // The root is copied into the lambda, so the task does not depend on the loop variable.
        scans.push_back(std::async(std::launch::async, [root = tree->root()] {
            QList<ZPUnreadablePath> unreadable;
            QList<ZPDuplicateGroup> groups = scan({root}, &unreadable);
            return std::make_pair(groups, unreadable);
        }));
    }
    for (size_t index = 0; index < scans.size(); ++index) {
        const auto [groups, unreadable] = scans[index].get();
        EXPECT_EQ(relativePathSets(*trees[index], groups), expected) << "scan " << index;
        EXPECT_THAT(unreadable, IsEmpty()) << "scan " << index;
    }
}

// The first report comes before the walk: raised there, the stop flag lets
// the walk list nothing and the scan return at once.
TEST(DuplicateScan, a_raised_stop_flag_ends_the_scan_with_nothing_found)
{
    ZPTempTree tree;
    for (int index = 0; index < 40; ++index)
        tree.write(QStringLiteral("d%1/copy.txt").arg(index), "same");
    std::atomic_bool stop{false};
    // The list starts with an old entry to show that a scan clears it even when it is stopped at
    // the beginning.
    QList<ZPUnreadablePath> unreadable{ZPUnreadablePath{QStringLiteral("left over"), QString(), false}};
    const QList<ZPDuplicateGroup> groups = ZPDuplicateEngine::scanURLs(
        {QUrl::fromLocalFile(tree.root())}, ZPDuplicateScanOptions{},
        [&stop](const QString &, double) { stop = true; }, &stop, &unreadable);
    EXPECT_THAT(groups, IsEmpty());
    EXPECT_THAT(unreadable, IsEmpty());
    // A scan of the same tree without the flag finds the 40 copies, so the empty result above is
    // due to the stop and not to the files.
    EXPECT_EQ(scan({tree.root()}).size(), 1) << "without the flag the copies form one group";
}

// Stopped once the walk is over, the digests not yet begun are skipped.
TEST(DuplicateScan, a_stop_raised_after_the_walk_skips_the_digests)
{
    ZPTempTree tree;
    // Left to finish, this would give two groups of ten files, one for each value of index % 2.
    for (int index = 0; index < 20; ++index)
        tree.write(QStringLiteral("f%1.dat").arg(index), pattern(600'000, char(index % 2)));
    std::atomic_bool stop{false};
    // The report starting with Found marks the end of the walk, so the flag goes up when the files
    // are known but their full digests have not started.
    const auto stopWhenListed = [&stop](const QString &status, double) {
        if (status.startsWith(QStringLiteral("Found ")))
            stop = true;
    };
    EXPECT_THAT(ZPDuplicateEngine::scanURLs({QUrl::fromLocalFile(tree.root())}, ZPDuplicateScanOptions{}, stopWhenListed,
                                            &stop),
                IsEmpty());
}

// Full digests of large files start only once the walk is over, so a file
// that grows after it was listed is caught by them.
TEST(DuplicateScan, file_changing_size_during_the_scan_drops_out)
{
    ZPTempTree tree;
    const QByteArray content = pattern(1 << 20, 'g');
    tree.write(QStringLiteral("a.bin"), content);
    tree.write(QStringLiteral("b.bin"), content);
    const QString growing = tree.write(QStringLiteral("c.bin"), content);
    QList<ZPUnreadablePath> unreadable;
    // The scan listed c.bin with 1'048'576 bytes, and this adds one more. The file object is
    // closed when the lambda returns, so the new byte is written out before the scan goes on.
    const auto growAfterListing = [&](const QString &status, double) {
        if (!status.startsWith(QStringLiteral("Found ")))
            return;
        QFile file(growing);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("+");
    };
    const QList<ZPDuplicateGroup> groups =
        ZPDuplicateEngine::scanURLs({QUrl::fromLocalFile(tree.root())}, ZPDuplicateScanOptions{}, growAfterListing,
                                    nullptr, &unreadable);
    EXPECT_EQ(relativePathSets(tree, groups), PathSets({{QStringLiteral("a.bin"), QStringLiteral("b.bin")}}));
    // The file that grew must be named along with the reason, not just be absent from the group,
    // and the two unchanged files must not be listed.
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_EQ(unreadable[0].path, growing);
    EXPECT_EQ(unreadable[0].reason, QStringLiteral("changed size while it was read"));
}
