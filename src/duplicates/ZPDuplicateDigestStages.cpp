/*
 * Turns a stream of listed files into sets of identical ones by grouping them by size and hashing
 * them on a work queue. recordAdded posts the first digests, finishListing lets groups move on,
 * and takeMatches, called after it, helps run jobs and hands out results. Jobs read files without
 * the lock, then take it to store the outcome; a group advances when its pending count falls to
 * zero. Failed and skipped digests are counted off too, so groups of two or more still settle
 * after a stop.
 */
#include "duplicates/ZPDuplicateDigestStages.h"

#include "duplicates/ZPDescriptorReservation.h"

#include <QFile>

namespace {

// "Comparing" progress is reported once per this many content digests.
constexpr qint64 kComparingReportInterval = 4;

bool isLarge(quint64 size)
{
    // Exactly 524,288 bytes is still small, so the content digest covers the whole file; one byte
    // more and a match needs a full digest to confirm it.
    return size > ZPDuplicateEngine::kLargeFileThreshold;
}

QByteArray nameOf(const QByteArray &nativePath)
{
    const qsizetype slash = nativePath.lastIndexOf('/');
    return slash < 0 ? nativePath : nativePath.mid(slash + 1);
}

// Sets of two or more records with equal keys, in the order of each set's
// first record, records in the order given.
template <typename Record>
std::vector<std::pair<QByteArray, std::vector<Record *>>> setsByKey(
    const std::vector<std::pair<QByteArray, Record *>> &keyed)
{
    std::vector<std::pair<QByteArray, std::vector<Record *>>> sets;
    QHash<QByteArray, size_t> setIndexByKey;
    for (const auto &[key, record] : keyed) {
        const auto found = setIndexByKey.constFind(key);
        if (found == setIndexByKey.constEnd()) {
            setIndexByKey.insert(key, sets.size());
            sets.push_back({key, {record}});
        } else {
            sets[*found].second.push_back(record);
        }
    }
    // Single records go only after the loop, because erasing earlier would shift the positions
    // kept in the hash. Keys x, y, x, z leave one set: x with the first and third records.
    std::erase_if(sets, [](const auto &set) { return set.second.size() < 2; });
    return sets;
}

std::vector<ZPDuplicateDigestStages::Match> matchesByKey(
    const std::vector<std::pair<QByteArray, const ZPDuplicateScanRecord *>> &keyed)
{
    std::vector<ZPDuplicateDigestStages::Match> matches;
    for (auto &[key, records] : setsByKey(keyed))
        matches.push_back({key, std::move(records)});
    return matches;
}

// The large files of a size group that share a content digest.
std::vector<std::vector<ZPDuplicateScanRecord *>> candidateSetsOf(const std::vector<ZPDuplicateScanRecord *> &members)
{
    std::vector<std::pair<QByteArray, ZPDuplicateScanRecord *>> keyed;
    for (ZPDuplicateScanRecord *record : members) {
        if (record->contentDigest)
            keyed.emplace_back(*record->contentDigest, record);
    }
    std::vector<std::vector<ZPDuplicateScanRecord *>> candidates;
    for (auto &[digest, records] : setsByKey(keyed))
        candidates.push_back(std::move(records));
    return candidates;
}

// Matches come from jobs that finish in any order; the group's order of
// members decides, so a scan gives the same order every time.
void sortByFirstMember(std::vector<ZPDuplicateDigestStages::Match> &matches,
                       const std::vector<ZPDuplicateScanRecord *> &members)
{
    if (matches.size() < 2)
        return;
    QHash<const ZPDuplicateScanRecord *, qsizetype> positions;
    for (qsizetype index = 0; index < qsizetype(members.size()); ++index)
        positions.insert(members[size_t(index)], index);
    // With members A, B, C, D, the sets {B, D} and {A, C} come out as {A, C}, {B, D}, whichever
    // was found first.
    std::sort(matches.begin(), matches.end(), [&positions](const auto &left, const auto &right) {
        return positions.value(left.records.front()) < positions.value(right.records.front());
    });
}

} // namespace

ZPDuplicateDigestStages::ZPDuplicateDigestStages(int threadCount, const std::atomic_bool *stop)
    : m_stop(stop), m_queue(std::make_unique<ZPDigestWorkQueue>(threadCount))
{
}

// Destroying the queue still runs the jobs left in it, and those write to the records, so records
// given to recordAdded must outlive this object.
ZPDuplicateDigestStages::~ZPDuplicateDigestStages() = default;

void ZPDuplicateDigestStages::recordAdded(ZPDuplicateScanRecord &record)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    SizeGroup *&group = m_groupBySize[record.size];
    if (!group) {
        m_groups.push_back(SizeGroup{});
        m_groups.back().size = record.size;
        m_groups.back().ordinal = qsizetype(m_groups.size()) - 1;
        group = &m_groups.back();
    }
    group->members.push_back(&record);
    // The first file of a size stays unread until a second one turns up: the second posts both,
    // the third and later ones post only themselves.
    if (group->members.size() == 2)
        postContentDigest(*group, *group->members.front());
    if (group->members.size() >= 2)
        postContentDigest(*group, record);
}

void ZPDuplicateDigestStages::finishListing()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_listingFinished = true;
    // Groups whose digests all came in during the walk have no job left to advance them, so it is
    // done here; the others are advanced by their last job.
    for (SizeGroup &group : m_groups) {
        if (group.members.size() >= 2)
            advanceWhenDigested(group);
    }
    m_progressed.notify_all();
}

void ZPDuplicateDigestStages::takeMatches(const ZPDuplicateEngine::ProgressBlock &progressBlock, const TakeMatch &take)
{
    std::unique_lock<std::mutex> lock(m_lock);
    Q_ASSERT_X(m_listingFinished, "ZPDuplicateDigestStages::takeMatches", "asked for matches before the walk ended");
    // Progress counts the candidates in group order, whatever order their
    // digests come in; a group's last candidate counts once the group is
    // settled, so the count reaches its end when the work does.
    std::vector<const ZPDuplicateScanRecord *> candidates;
    std::vector<const SizeGroup *> groupEndingAt;
    qsizetype groupsLeft = 0;
    for (const SizeGroup &group : m_groups) {
        if (group.members.size() < 2)
            continue;
        ++groupsLeft;
        candidates.insert(candidates.end(), group.members.begin(), group.members.end());
        // Groups of three and two files give null, null, first group, null, second group, so only
        // a group's last candidate waits for it to settle.
        groupEndingAt.resize(candidates.size(), nullptr);
        groupEndingAt.back() = &group;
    }
    size_t counted = 0;
    const auto canCountNext = [&] {
        return counted < candidates.size() && candidates[counted]->contentDigestDone
               && (!groupEndingAt[counted] || groupEndingAt[counted]->stage == Stage::Settled);
    };
    const auto countDigested = [&] {
        while (canCountNext()) {
            ++counted;
            if (progressBlock && (counted % kComparingReportInterval == 0 || counted == candidates.size())) {
                // The callback runs without the lock so that pool threads can store their results
                // meanwhile. With ten candidates it is called at 4, 8 and 10.
                lock.unlock();
                reportComparing(progressBlock, *candidates[counted - 1], qint64(counted), qint64(candidates.size()));
                lock.lock();
            }
        }
    };
    while (groupsLeft > 0) {
        waitHelping(lock, [&] { return !m_settled.empty() || canCountNext(); });
        countDigested();
        while (!m_settled.empty()) {
            const SizeGroup *group = m_settled.front();
            m_settled.pop_front();
            --groupsLeft;
            // A settled group has no pending jobs and is not changed again, so its matches can be
            // read without the lock while other groups go on.
            lock.unlock();
            for (const Match &match : group->matches)
                take(group->ordinal, match);
            lock.lock();
        }
    }
    // Groups that settle while take runs are popped by the inner loop without being counted, so
    // the remainder is counted here to reach the total.
    countDigested();
}

// Runs queued digest jobs while the condition does not hold, and sleeps only
// when none is left to run.
void ZPDuplicateDigestStages::waitHelping(std::unique_lock<std::mutex> &lock, const std::function<bool()> &isDone)
{
    while (!isDone()) {
        lock.unlock();
        const bool ranJob = m_queue->runNextJob();
        lock.lock();
        // The lock was free while looking for a job, so the condition and the queue are checked
        // again: a job may have finished or posted more work in between, and its notification
        // would have been missed.
        if (!ranJob && !isDone() && !m_queue->hasQueuedJobs())
            m_progressed.wait(lock);
    }
}

QList<ZPUnreadablePath> ZPDuplicateDigestStages::unreadable() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_unreadable;
}

void ZPDuplicateDigestStages::postContentDigest(SizeGroup &group, ZPDuplicateScanRecord &record)
{
    ++group.pendingDigests;
    m_queue->post([this, &group, &record] {
        QString failureReason;
        std::optional<QByteArray> digest;
        if (!isStopped())
            digest = ZPDuplicateEngine::contentDigestOfListedFile(record.nativePath, record.size, &failureReason);
        const std::lock_guard<std::mutex> lock(m_lock);
        record.contentDigest = std::move(digest);
        // Set on failure and on a stop too; otherwise the progress count would halt at this file
        // and fall short of the total.
        record.contentDigestDone = true;
        digestDone(group, record, record.contentDigest ? QString() : failureReason);
    });
}

void ZPDuplicateDigestStages::postFullDigest(SizeGroup &group, ZPDuplicateScanRecord &record)
{
    ++group.pendingDigests;
    m_queue->postFollowUp([this, &group, &record] {
        QString failureReason;
        std::optional<QByteArray> digest;
        if (!isStopped())
            digest = ZPDuplicateEngine::fullSHA256OfListedFile(record.nativePath, record.size, &failureReason);
        const std::lock_guard<std::mutex> lock(m_lock);
        record.fullDigest = std::move(digest);
        digestDone(group, record, record.fullDigest ? QString() : failureReason);
    });
}

// Reads the files side by side when the process can spare a descriptor for
// each, and one by one otherwise.
void ZPDuplicateDigestStages::postSplit(SizeGroup &group, std::vector<ZPDuplicateScanRecord *> candidates)
{
    ++group.pendingDigests;
    m_queue->postFollowUp([this, &group, candidates = std::move(candidates)] {
        std::vector<ZPContentSetSplitter::Failure> failures;
        std::optional<std::vector<ZPContentSetSplitter::Set>> sets;
        if (isStopped()) {
            // An empty result, unlike no result, skips the fallback to full digests below, so
            // after a stop this job adds no sets and no new work.
            sets.emplace();
        } else {
            // Lives only for this block, so the descriptors return to the budget as soon as the
            // split is done, before the lock is taken.
            const ZPDescriptorReservation descriptors(qsizetype(candidates.size()));
            if (descriptors.isGranted()) {
                sets = ZPContentSetSplitter::split(candidates, group.size,
                                                   ZPContentSetSplitter::chunkBytesFor(qsizetype(candidates.size())),
                                                   failures);
            }
        }
        const std::lock_guard<std::mutex> lock(m_lock);
        if (sets) {
            splitDone(group, *sets, failures);
            return;
        }
        // The new digests are counted before this job is counted off, so pendingDigests cannot
        // touch zero and settle the group early. With five files and no other job it goes from 1
        // to 6, then to 5.
        postFullDigestsOneByOne(group, candidates);
        jobDone(group);
    });
}

// Called with the lock held.
void ZPDuplicateDigestStages::postFullDigestsOneByOne(SizeGroup &group,
                                                      const std::vector<ZPDuplicateScanRecord *> &candidates)
{
    for (ZPDuplicateScanRecord *record : candidates) {
        group.digestedOneByOne.push_back(record);
        postFullDigest(group, *record);
    }
}

// Called with the lock held, by the job that computed the digest.
void ZPDuplicateDigestStages::digestDone(SizeGroup &group, ZPDuplicateScanRecord &record, const QString &failureReason)
{
    // A digest skipped by a stop carries no reason, so its file is not listed as unreadable.
    if (!failureReason.isEmpty())
        m_unreadable.append(ZPUnreadablePath{QFile::decodeName(record.nativePath), failureReason, false});
    jobDone(group);
}

// Called with the lock held, by the job that split the files.
void ZPDuplicateDigestStages::splitDone(SizeGroup &group, std::vector<ZPContentSetSplitter::Set> &sets,
                                        const std::vector<ZPContentSetSplitter::Failure> &failures)
{
    for (const ZPContentSetSplitter::Failure &failure : failures)
        m_unreadable.append(ZPUnreadablePath{QFile::decodeName(failure.record->nativePath), failure.reason, false});
    for (ZPContentSetSplitter::Set &set : sets) {
        for (ZPDuplicateScanRecord *record : set.records)
            record->fullDigest = set.digest;
        group.matches.push_back(Match{set.digest, {set.records.begin(), set.records.end()}});
    }
    jobDone(group);
}

void ZPDuplicateDigestStages::jobDone(SizeGroup &group)
{
    --group.pendingDigests;
    // Before the walk ends a group with nothing pending may still gain files, so it must not
    // advance yet.
    if (m_listingFinished)
        advanceWhenDigested(group);
    // Notified after each job, not only when a group settles: the waiting thread may have a new
    // candidate to count or follow-ups to run.
    m_progressed.notify_all();
}

// Called with the lock held. Once every digest asked for is in: small files
// are settled by their content digests; large files that share one go on to
// full digests, and are settled by those.
void ZPDuplicateDigestStages::advanceWhenDigested(SizeGroup &group)
{
    if (group.pendingDigests > 0 || group.stage == Stage::Settled)
        return;
    if (group.stage == Stage::ContentDigests && isLarge(group.size)) {
        group.stage = Stage::FullDigests;
        startFullDigests(group);
        // With nothing pending, no two files shared a content digest, and no job would come back
        // later to settle the group.
        if (group.pendingDigests > 0)
            return;
    }
    settle(group);
}

// Large files that share their content digest are read whole: side by
// side when there are few enough of them, one by one otherwise.
void ZPDuplicateDigestStages::startFullDigests(SizeGroup &group)
{
    for (std::vector<ZPDuplicateScanRecord *> &candidates : candidateSetsOf(group.members)) {
        if (qsizetype(candidates.size()) <= ZPContentSetSplitter::kMaxFiles)
            postSplit(group, std::move(candidates));
        else
            postFullDigestsOneByOne(group, candidates);
    }
}

void ZPDuplicateDigestStages::settle(SizeGroup &group)
{
    std::vector<std::pair<QByteArray, const ZPDuplicateScanRecord *>> keyed;
    if (isLarge(group.size)) {
        // Only files digested one by one are matched here; split files already have their sets in
        // group.matches, and keying them again would list them twice.
        for (const ZPDuplicateScanRecord *record : group.digestedOneByOne) {
            if (record->fullDigest)
                keyed.emplace_back(*record->contentDigest + *record->fullDigest, record);
        }
    } else {
        for (const ZPDuplicateScanRecord *record : group.members) {
            if (record->contentDigest)
                keyed.emplace_back(*record->contentDigest, record);
        }
    }
    for (Match &match : matchesByKey(keyed)) {
        const ZPDuplicateScanRecord *first = match.records.front();
        // The key of large files is two digests joined; what is handed out is the full digest
        // alone, as for split sets.
        match.digest = isLarge(group.size) ? *first->fullDigest : *first->contentDigest;
        group.matches.push_back(std::move(match));
    }
    sortByFirstMember(group.matches, group.members);
    group.stage = Stage::Settled;
    m_settled.push_back(&group);
}

void ZPDuplicateDigestStages::reportComparing(const ZPDuplicateEngine::ProgressBlock &progressBlock,
                                              const ZPDuplicateScanRecord &record, qint64 index, qint64 total) const
{
    const QByteArray name = nameOf(record.nativePath);
    const QString shown = name.isEmpty() ? QStringLiteral("file") : QFile::decodeName(name);
    // The walk has taken the first fifth of the progress: candidate 5 of 10 gives 0.5 * 0.8 + 0.2
    // = 0.6, and the last one gives 1.0.
    progressBlock(QStringLiteral("Comparing %1  %2/%3").arg(shown).arg(index).arg(total),
                  double(index) / double(total) * 0.8 + 0.2);
}
