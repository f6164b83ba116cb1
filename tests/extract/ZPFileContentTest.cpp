/*
 * Checks that file reading is limited to regular files, keeps its bytes once read, respects a size
 * limit and does not hang. Reads that could block run on a second thread through a helper with a
 * five-second limit, and the tests use a fifo and /dev/zero as the awkward inputs. The same inputs
 * then go through the plain text and digest functions, which must come back with nothing.
 */
#include "extract/ZPDocumentText.h"
#include "extract/ZPFileMeta.h"
#include "extract/ZPFileContent.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs read on another thread; a read that is still blocked after a few
// seconds fails the test, and opening the fifo for writing then releases it.
template<typename Result>
std::optional<Result> withinSeconds(const std::function<Result()> &read, const QString &fifo)
{
    // The async policy forces a real thread. A deferred call would run inside get() or wait(), and
    // the time limit would mean nothing.
    std::future<Result> result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return result.get();
    // Opening the write end lets a reader stuck in open() go on, and closing it gives that reader
    // end of file. With O_NONBLOCK this open fails at once if no reader is there, so the helper
    // itself cannot hang on it.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    // The read captures the caller's locals by reference, so its thread must end before this
    // function returns.
    result.wait();
    return std::nullopt;
}

QString makeFifo(ZPTempTree &tree, const QString &name)
{
    const QString path = tree.path(name);
    // EXPECT is needed because ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

} // namespace

TEST(ZPFileContent, only_regular_files_are_read_and_the_reason_says_so)
{
    ZPTempTree tree;
    const QString fifo = makeFifo(tree, QStringLiteral("pipe.txt"));
    // Opening the fifo would wait for a writer, /dev/zero has no end, and the folder has a
    // file-like name.
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), tree.makeFolder(QStringLiteral("folder.txt"))}) {
        const std::optional<bool> open = withinSeconds<bool>([&] { return ZPFileContent(path).isOpen(); }, fifo);
        ASSERT_TRUE(open.has_value()) << "blocked on " << qPrintable(path);
        EXPECT_FALSE(*open) << qPrintable(path);
        // This call runs without a time limit, which the guarded attempt above makes reasonable: a
        // blocked path has already ended the test.
        EXPECT_EQ(ZPFileContent(path).failureReason(), QStringLiteral("is not a regular file")) << qPrintable(path);
    }
    EXPECT_EQ(ZPFileContent(tree.path(QStringLiteral("missing"))).failureReason(), QStringLiteral("No such file or directory"));
}

TEST(ZPFileContent, bytes_stay_readable_after_the_file_is_truncated)
{
    ZPTempTree tree;
    QByteArray content(1 << 20, 'x');
    // The different last byte proves that the far end of the 1 MiB was held in memory before the
    // truncation, not just its size.
    content[content.size() - 1] = 'y';
    const QString path = tree.write(QStringLiteral("rotated.log"), content);
    const ZPFileContent file(path);
    ASSERT_TRUE(file.isOpen());
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0);
    EXPECT_EQ(file.bytes().size(), content.size());
    EXPECT_EQ(file.bytes().back(), 'y');
}

TEST(ZPFileContent, size_bound_and_files_that_report_no_size)
{
    ZPTempTree tree;
    const QString path = tree.write(QStringLiteral("ten.txt"), "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_TRUE(ZPFileContent(path, 10).isOpen());
    const ZPFileContent tooLarge(path, 9);
    EXPECT_FALSE(tooLarge.isOpen());
    EXPECT_TRUE(tooLarge.bytes().isEmpty());
    EXPECT_TRUE(tooLarge.failureReason().startsWith(QStringLiteral("is too large to read")));
    // Files under /proc report a size of 0 yet have content, so the reader cannot trust the
    // reported size.
    const ZPFileContent unsized(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(unsized.isOpen());
    EXPECT_TRUE(unsized.bytes().startsWith("Name:"));
}

TEST(ZPFileContent, plain_text_and_digest_of_a_fifo_or_device_return_at_once_with_nothing)
{
    ZPTempTree tree;
    const QString fifo = makeFifo(tree, QStringLiteral("pipe.txt"));
    for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
        const QUrl url = QUrl::fromLocalFile(path);
        // Two optionals are nested here: the outer one is empty if the call timed out, the inner
        // one if the file gave no text.
        const auto text = withinSeconds<std::optional<QString>>(
            [&] { return ZPDocumentText::plainTextFromURL(url, nullptr); }, fifo);
        ASSERT_TRUE(text.has_value()) << "text blocked on " << qPrintable(path);
        EXPECT_FALSE(text->has_value() && !(*text)->isEmpty()) << qPrintable(path);
        const auto digest = withinSeconds<std::optional<QString>>([&] { return ZPFileMeta::sha256AtURL(url); }, fifo);
        ASSERT_TRUE(digest.has_value()) << "digest blocked on " << qPrintable(path);
        // A digest of zero bytes would be wrong here, since it would make the fifo look like an
        // empty file.
        EXPECT_FALSE(digest->has_value()) << qPrintable(path);
    }
}
