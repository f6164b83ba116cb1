/*
 * Finds files whose sizes matched but whose bytes differ, and corrects the comparison result to
 * say so. compareContents gathers the candidate pairs from the tree, lets several threads run
 * sameContents on them, and changes the tree only after those threads have ended. The stop flag is
 * checked before each pair and before each piece.
 */
#include "foldercompare/ZPFileContentComparer.h"

#include "foldercompare/ZPFolderCompareEngine.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Large enough that each read is one sequential request of the disk, small
// enough that a difference near the start costs little.
constexpr qint64 kReadPieceBytes = 1 << 20;

bool isStopped(const std::atomic_bool *stop)
{
    // Relaxed order is enough because the flag guards no other data; a null pointer means the work
    // cannot be stopped.
    return stop && stop->load(std::memory_order_relaxed);
}

void collectEqualSizePairs(ZPFolderNode &node, std::vector<ZPFolderNode *> &into)
{
    for (const auto &child : node.children) {
        // Empty files are left out, as two files of no bytes cannot differ, and so are items
        // missing a path on either side.
        if (child->isDirectory)
            collectEqualSizePairs(*child, into);
        else if (child->status == ZPFolderStatus::Identical && !child->leftPath().isEmpty()
                 && !child->rightPath().isEmpty() && child->leftSize > 0)
            into.push_back(child.get());
    }
}

} // namespace

std::optional<bool> ZPFileContentComparer::sameContents(const QString &leftPath, const QString &rightPath,
                                                        const std::atomic_bool *stop)
{
    QFile left(leftPath);
    QFile right(rightPath);
    if (!left.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !right.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    std::vector<char> leftPiece(kReadPieceBytes);
    std::vector<char> rightPiece(kReadPieceBytes);
    for (;;) {
        if (isStopped(stop))
            return std::nullopt;
        const qint64 leftRead = left.read(leftPiece.data(), kReadPieceBytes);
        const qint64 rightRead = right.read(rightPiece.data(), kReadPieceBytes);
        if (leftRead < 0 || rightRead < 0)
            return std::nullopt;
        // Pieces of different length already count as a difference, so memcmp runs on equal
        // lengths only.
        if (leftRead != rightRead || std::memcmp(leftPiece.data(), rightPiece.data(), size_t(leftRead)) != 0)
            return false;
        // Both files ended at the same place with no difference before it.
        if (leftRead == 0)
            return true;
    }
}

void ZPFileContentComparer::compareContents(ZPFolderCompareResult &result, const std::atomic_bool *stop)
{
    if (!result.root)
        return;
    std::vector<ZPFolderNode *> pairs;
    collectEqualSizePairs(*result.root, pairs);
    // One char per pair rather than vector<bool>, whose packed bits several threads could not
    // write side by side without a data race.
    std::vector<char> differs(pairs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic counter gives each index to one worker, so no two write the same element. A
        // pair that could not be read or was stopped yields no value, which is not equal to false
        // and leaves 0.
        for (size_t index = next++; index < pairs.size() && !isStopped(stop); index = next++)
            differs[index] = ZPFileContentComparer::sameContents(pairs[index]->leftPath(), pairs[index]->rightPath(),
                                                                 stop) == std::optional<bool>(false);
    };
    // With 3 pairs and 8 cores this gives 3 workers: two threads and the calling one.
    // hardware_concurrency may return 0, which becomes 1, and the inner max keeps the upper bound
    // valid when there are no pairs.
    const size_t workerCount = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(pairs.size(), 1));
    std::vector<std::thread> workers;
    for (size_t worker = 1; worker < workerCount; ++worker)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    // The nodes and counts are shared, so they change here on one thread. After a stop, the
    // differences found so far still count.
    for (size_t index = 0; index < pairs.size(); ++index) {
        if (!differs[index])
            continue;
        pairs[index]->status = ZPFolderStatus::Different;
        --result.identicalCount;
        ++result.differentCount;
    }
    // Runs last, because the folders take their status from the files changed above.
    ZPFolderCompareEngine::rollUpDirectoryStatus(*result.root);
}
