/*
 * Compares two plain text files and prints a patch, or returns nothing to pass the run on. The
 * words are parsed first, then the names are checked, then both files are read; each stage can
 * decline, and none has printed by then. The lines become integer ids, the alignment of those ids
 * gives a map from left to right lines, and that map decides between equal, declined and a written
 * patch.
 */
#include "clifront/ZPPlainDiff.h"

#include "clifront/ZPPatchFormat.h"
#include "clifront/ZPPlainLineIds.h"
#include "clifront/ZPPlainPatchWriter.h"
#include "clifront/ZPPlainTextFile.h"
#include "clifront/ZPPlainTextNames.h"
#include "textdiff/ZPIdAlignment.h"

#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;

// Above this many bytes in both files together, the left file is read on a
// second thread (starting a thread costs tens of microseconds).
constexpr size_t kParallelReadBytes = 1 << 20;

struct Request {
    std::vector<const char *> operands;
    bool plain = false;
    bool useColour = false;
};

// An empty word stands for no option, a bare --color and "--color=" alike, and means auto. An
// unknown word gives nothing, which makes requestOf decline the run.
std::optional<bool> colourFor(std::string_view when)
{
    if (when.empty() || when == "auto")
        return ZPPatchFormat::coloursStandardOutput();
    if (when == "always")
        return true;
    if (when == "never")
        return false;
    return std::nullopt;
}

// The request, when its words are ones this path answers alike.
std::optional<Request> requestOf(int count, char **words)
{
    Request request;
    std::string_view colour;
    // The last --color wins, since each one overwrites the word before it. A lone "-" also starts
    // with a dash and so declines the run.
    for (int index = 0; index < count; ++index) {
        const std::string_view word = words[index];
        if (word == "--plain")
            request.plain = true;
        else if (word == "--color")
            colour = {};
        else if (word.starts_with("--color="))
            colour = word.substr(8);
        else if (word.starts_with('-'))
            return std::nullopt;
        else
            request.operands.push_back(words[index]);
    }
    const std::optional<bool> useColour = colourFor(colour);
    if (request.operands.size() != 2 || !useColour)
        return std::nullopt;
    request.useColour = *useColour;
    return request;
}

std::string_view baseNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool areNamedAsPlainText(const Request &request)
{
    // With --plain the names do not matter, so the name list is not even loaded.
    if (request.plain)
        return true;
    const ZPPlainTextNames names = ZPPlainTextNames::load();
    for (const char *operand : request.operands) {
        if (!names.isPlainTextName(baseNameOf(operand)))
            return false;
    }
    return true;
}

// Gives 0 when stat fails. That is harmless here, as the size just picks how to read;
// ZPPlainTextFile::read finds the failure itself.
size_t sizeOf(const char *path)
{
    struct stat status {};
    return ::stat(path, &status) == 0 ? size_t(status.st_size) : 0;
}

struct Files {
    std::optional<ZPPlainTextFile> left;
    std::optional<ZPPlainTextFile> right;
};

Files readBoth(const Request &request)
{
    Files files;
    // One after the other, the right file can be skipped once the left one is declined.
    if (sizeOf(request.operands[0]) + sizeOf(request.operands[1]) < kParallelReadBytes) {
        files.left = ZPPlainTextFile::read(request.operands[0]);
        if (files.left)
            files.right = ZPPlainTextFile::read(request.operands[1]);
        return files;
    }
    // The two threads write different members of files, so they need no lock. The join must come
    // before the return, because the lambda holds files and request by reference.
    std::thread leftReading([&] { files.left = ZPPlainTextFile::read(request.operands[0]); });
    files.right = ZPPlainTextFile::read(request.operands[1]);
    leftReading.join();
    return files;
}

// The lines are the same when the counts agree and each left line maps to its own index. Two files
// without lines pass with an empty map.
bool haveSameLines(const ZPPlainTextFile &left, const ZPPlainTextFile &right, const std::vector<std::int64_t> &map)
{
    if (left.lineCount() != right.lineCount())
        return false;
    for (size_t index = 0; index < map.size(); ++index) {
        if (map[index] != std::int64_t(index))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> ZPPlainDiff::run(int count, char **words)
{
    const std::optional<Request> request = requestOf(count, words);
    if (!request || !areNamedAsPlainText(*request))
        return std::nullopt;
    const Files files = readBoth(*request);
    if (!files.left || !files.right)
        return std::nullopt;

    const ZPPlainLineIds ids = ZPPlainLineIds::of(*files.left, *files.right);
    const std::vector<std::int64_t> map = ZPIdAlignment::lineMap(ids.left, ids.right, ids.idCount);
    if (haveSameLines(*files.left, *files.right, map)) {
        // The same text in other bytes (one file lacks the final line feed)
        // is reported in words by the subcommands module.
        if (files.left->bytes() != files.right->bytes())
            return std::nullopt;
        return kExitSame;
    }
    // The writer keeps pointers into files, which outlives it here. Some line differs at this
    // point, so there is a change to write.
    ZPPlainPatchWriter writer({request->operands[0], &*files.left}, {request->operands[1], &*files.right},
                              request->useColour, stdout);
    writer.write(map);
    return kExitDifferent;
}
