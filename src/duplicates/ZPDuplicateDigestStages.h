#pragma once

#include "duplicates/ZPContentSetSplitter.h"
#include "duplicates/ZPDigestWorkQueue.h"
#include "duplicates/ZPDuplicateEngine.h"
#include "duplicates/ZPDuplicateScanRecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The digest stages of a duplicate scan, run on every core while the walk is
// still listing files. Files of one size form a size group; once a size has
// a second file, its files get their content digest (size, head and tail;
// the whole content of small files). When the walk is over and a group's
// content digests are in, the large files that still match are read whole,
// side by side, and split into sets of identical content, each with the
// digest of its content. A group is settled when its sets of identical
// files are known.
class ZPDuplicateDigestStages
{
public:
    // A set of identical records and the digest they were grouped under.
    struct Match {
        QByteArray digest;
        std::vector<const ZPDuplicateScanRecord *> records;
    };

    // Digests run on threadCount pool threads, and on the thread that waits
    // for matches once the walk is over. Once the stop flag is raised, the
    // digests not yet begun are skipped: their files match nothing.
    explicit ZPDuplicateDigestStages(int threadCount, const std::atomic_bool *stop = nullptr);
    ~ZPDuplicateDigestStages();

    // Told of each record as the walk appends it (the record stays in place).
    void recordAdded(ZPDuplicateScanRecord &record);
    // The walk is over: every size group is complete.
    void finishListing();
    // Handed a size group's place in the order sizes were first found, and
    // one of its sets of identical records.
    using TakeMatch = std::function<void(qsizetype groupOrdinal, const Match &)>;
    // Waits for every size group, reporting "Comparing" progress, and hands
    // each group's sets of identical records to take, on this thread, as
    // soon as the group is settled: taking them overlaps with the digests
    // still running. Groups come in the order they settle.
    void takeMatches(const ZPDuplicateEngine::ProgressBlock &progressBlock, const TakeMatch &take);
    // The files that dropped out because they could not be read.
    QList<ZPUnreadablePath> unreadable() const;

private:
    enum class Stage { ContentDigests, FullDigests, Settled };

    struct SizeGroup {
        quint64 size = 0;
        qsizetype ordinal = 0;  // in the order sizes were first found
        std::vector<ZPDuplicateScanRecord *> members;
        qsizetype pendingDigests = 0;
        Stage stage = Stage::ContentDigests;
        // Large files too many to read side by side, digested one by one.
        std::vector<ZPDuplicateScanRecord *> digestedOneByOne;
        std::vector<Match> matches;
    };

    void postContentDigest(SizeGroup &group, ZPDuplicateScanRecord &record);
    void postFullDigest(SizeGroup &group, ZPDuplicateScanRecord &record);
    void postSplit(SizeGroup &group, std::vector<ZPDuplicateScanRecord *> candidates);
    void postFullDigestsOneByOne(SizeGroup &group, const std::vector<ZPDuplicateScanRecord *> &candidates);
    void digestDone(SizeGroup &group, ZPDuplicateScanRecord &record, const QString &failureReason);
    void splitDone(SizeGroup &group, std::vector<ZPContentSetSplitter::Set> &sets,
                   const std::vector<ZPContentSetSplitter::Failure> &failures);
    void jobDone(SizeGroup &group);
    void advanceWhenDigested(SizeGroup &group);
    void startFullDigests(SizeGroup &group);
    void settle(SizeGroup &group);
    void waitHelping(std::unique_lock<std::mutex> &lock, const std::function<bool()> &isDone);
    bool isStopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }
    void reportComparing(const ZPDuplicateEngine::ProgressBlock &progressBlock, const ZPDuplicateScanRecord &record,
                         qint64 index, qint64 total) const;

    const std::atomic_bool *m_stop;
    mutable std::mutex m_lock;
    std::condition_variable m_progressed;
    bool m_listingFinished = false;
    // Groups never move once created: jobs hold references to them.
    std::deque<SizeGroup> m_groups;
    QHash<quint64, SizeGroup *> m_groupBySize;
    // Settled groups not yet taken, in the order they settled.
    std::deque<const SizeGroup *> m_settled;
    QList<ZPUnreadablePath> m_unreadable;
    // Declared last: destroyed first, so its threads stop before the groups go.
    std::unique_ptr<ZPDigestWorkQueue> m_queue;
};
