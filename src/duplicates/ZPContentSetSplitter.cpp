#include "duplicates/ZPContentSetSplitter.h"

#include "core/ZPLargePages.h"
#include "duplicates/ZPOpenRegularFile.h"
#include "duplicates/ZPSha256.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <memory>

namespace {

constexpr qint64 kPageBytes = 4096;

// The chunks of all streams, kept by each thread for every split it runs:
// fresh buffers for each set would be faulted in page by page every time.
char *threadChunkBuffer()
{
    thread_local const std::unique_ptr<char[]> buffer = [] {
        auto allocated = std::make_unique_for_overwrite<char[]>(size_t(ZPContentSetSplitter::kBufferBudgetBytes));
        ZPLargePages::adviseForBuffer(allocated.get(), size_t(ZPContentSetSplitter::kBufferBudgetBytes));
        return allocated;
    }();
    return buffer.get();
}

// One file being read: its descriptor, released as soon as the file is
// alone in its set, and its slice of the chunk buffer.
struct Stream {
    ZPDuplicateScanRecord *record = nullptr;
    std::unique_ptr<ZPOpenRegularFile> file;
    char *chunk = nullptr;

    void release() { file.reset(); }
};

// Files whose bytes have been equal so far, and the digest of those bytes.
struct LiveSet {
    std::vector<Stream *> streams;
    std::unique_ptr<ZPSha256> sha256;
};

void fail(Stream &stream, const QString &reason, std::vector<ZPContentSetSplitter::Failure> &failures)
{
    failures.push_back({stream.record, reason});
    stream.release();
}

bool isOutOfDescriptors(int openError)
{
    return openError == EMFILE || openError == ENFILE;
}

// Opens every file; the ones that cannot be opened go to failures. None when
// the process has no descriptors left.
std::optional<std::vector<Stream>> openStreams(const std::vector<ZPDuplicateScanRecord *> &records, quint64 fileSize,
                                               qint64 chunkBytes, std::vector<ZPContentSetSplitter::Failure> &failures)
{
    char *chunks = threadChunkBuffer();
    std::vector<Stream> streams;
    streams.reserve(records.size());
    for (ZPDuplicateScanRecord *record : records) {
        QString reason;
        auto file = std::make_unique<ZPOpenRegularFile>(record->nativePath, ZPOpenRegularFile::Opening::Listed, &reason);
        if (isOutOfDescriptors(file->openError()))
            return std::nullopt;
        if (!file->isOpen() || !file->hadSizeAtOpen(fileSize, &reason)) {
            failures.push_back({record, reason});
            continue;
        }
        file->adviseSequentialReading();
        streams.push_back({record, std::move(file), chunks + qint64(streams.size()) * chunkBytes});
    }
    return streams;
}

// Reads the chunk at offset into every stream of the set; streams that
// cannot give it leave the set.
void readChunk(LiveSet &set, qint64 offset, qint64 length, std::vector<ZPContentSetSplitter::Failure> &failures)
{
    std::erase_if(set.streams, [&](Stream *stream) {
        QString reason;
        if (stream->file->readExactlyAt(stream->chunk, length, offset, &reason))
            return false;
        fail(*stream, reason, failures);
        return true;
    });
}

// Splits a set by its streams' current chunks into runs of equal chunks,
// each taking a copy of the digest so far, then feeds each run's chunk to
// its digest. Streams left alone are released.
void splitByChunk(LiveSet &set, qint64 length, std::vector<LiveSet> &next)
{
    std::vector<LiveSet> parts;
    std::vector<Stream *> remaining = std::move(set.streams);
    while (!remaining.empty()) {
        const char *first = remaining.front()->chunk;
        LiveSet part;
        std::vector<Stream *> different;
        for (Stream *stream : remaining)
            (std::memcmp(stream->chunk, first, size_t(length)) == 0 ? part.streams : different).push_back(stream);
        remaining = std::move(different);
        if (part.streams.size() < 2) {
            part.streams.front()->release();
            continue;
        }
        part.sha256 = parts.empty() && remaining.empty() ? std::move(set.sha256) : std::make_unique<ZPSha256>(*set.sha256);
        parts.push_back(std::move(part));
    }
    for (LiveSet &part : parts) {
        part.sha256->update(part.streams.front()->chunk, size_t(length));
        next.push_back(std::move(part));
    }
}

// A set whose files were read to the end: those that kept their size.
void finishSet(LiveSet &set, quint64 fileSize, std::vector<ZPContentSetSplitter::Set> &sets,
               std::vector<ZPContentSetSplitter::Failure> &failures)
{
    std::erase_if(set.streams, [&](Stream *stream) {
        QString reason;
        if (stream->file->stillHasSize(fileSize, &reason))
            return false;
        fail(*stream, reason, failures);
        return true;
    });
    if (set.streams.size() < 2)
        return;
    ZPContentSetSplitter::Set finished{set.sha256->finish(), {}};
    for (Stream *stream : set.streams) {
        finished.records.push_back(stream->record);
        stream->release();
    }
    sets.push_back(std::move(finished));
}

} // namespace

qint64 ZPContentSetSplitter::chunkBytesFor(qsizetype fileCount)
{
    const qint64 share = kBufferBudgetBytes / std::max<qsizetype>(fileCount, 1);
    return std::clamp(share, kMinChunkBytes, kMaxChunkBytes) / kPageBytes * kPageBytes;
}

std::optional<std::vector<ZPContentSetSplitter::Set>> ZPContentSetSplitter::split(
    const std::vector<ZPDuplicateScanRecord *> &records, quint64 fileSize, qint64 chunkBytes,
    std::vector<Failure> &failures)
{
    Q_ASSERT_X(qsizetype(records.size()) <= kMaxFiles, "ZPContentSetSplitter::split", "too many files to read side by side");
    Q_ASSERT_X(chunkBytes > 0 && chunkBytes * qint64(records.size()) <= kBufferBudgetBytes, "ZPContentSetSplitter::split",
               "the chunks of all files must fit the buffer");
    std::vector<Failure> openFailures;
    std::optional<std::vector<Stream>> streams = openStreams(records, fileSize, chunkBytes, openFailures);
    if (!streams)
        return std::nullopt;
    failures.insert(failures.end(), openFailures.begin(), openFailures.end());

    std::vector<LiveSet> live(1);
    live.front().sha256 = std::make_unique<ZPSha256>();
    for (Stream &stream : *streams)
        live.front().streams.push_back(&stream);
    if (live.front().streams.size() < 2)
        return std::vector<Set>();

    for (qint64 offset = 0; offset < qint64(fileSize) && !live.empty(); offset += chunkBytes) {
        const qint64 length = std::min<qint64>(chunkBytes, qint64(fileSize) - offset);
        std::vector<LiveSet> next;
        for (LiveSet &set : live) {
            readChunk(set, offset, length, failures);
            if (set.streams.size() >= 2)
                splitByChunk(set, length, next);
            else if (!set.streams.empty())
                set.streams.front()->release();
        }
        live = std::move(next);
    }

    std::vector<Set> sets;
    for (LiveSet &set : live)
        finishSet(set, fileSize, sets, failures);
    std::sort(sets.begin(), sets.end(), [&records](const Set &left, const Set &right) {
        return std::find(records.begin(), records.end(), left.records.front())
               < std::find(records.begin(), records.end(), right.records.front());
    });
    return sets;
}
