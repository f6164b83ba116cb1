/*
 * Splits the input into two texts, diffs them and writes the patch to /dev/null. A text that
 * ZPPlainTextFile accepts is first checked against the ZPDocumentText reader, and a mismatch
 * traps. The diff runs only when both texts were accepted: their lines become ids, the ids become
 * a line map, and the patch writer walks that map.
 */
#include "clifront/ZPPlainLineIds.h"
#include "clifront/ZPPlainPatchWriter.h"
#include "clifront/ZPPlainTextFile.h"
#include "extract/ZPDocumentText.h"
#include "textdiff/ZPDiffEngine.h"
#include "textdiff/ZPIdAlignment.h"

#include <cstdint>
#include <cstdio>

namespace {

// A text the front end takes must be the text reader's, line for line.
void checkAgainstReader(std::string_view bytes, const ZPPlainTextFile &file)
{
    QString kind;
    const std::optional<QString> text =
        ZPDocumentText::decodedPlainBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size())), false, &kind);
    // Acceptance by the front end implies that the reader decodes the same bytes and calls them
    // UTF-8.
    if (!text || kind != QLatin1String("UTF-8"))
        __builtin_trap();
    const QStringList lines = ZPDiffEngine::splitLines(ZPDocumentText::normalizedPlainText(*text));
    if (size_t(lines.size()) != file.lineCount())
        __builtin_trap();
    for (size_t index = 0; index < file.lineCount(); ++index) {
        const std::string_view line = file.line(index);
        if (lines[qsizetype(index)].toUtf8() != QByteArrayView(line.data(), qsizetype(line.size())))
            __builtin_trap();
    }
}

} // namespace

// The input is two texts: the first byte says where the second begins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    // The byte scales the split point: 0 leaves the left text empty, 255 gives it everything, and
    // 51 with 100 remaining bytes puts 20 on the left.
    const size_t split = std::min<size_t>(rest.size(), size_t(data[0]) * rest.size() / 255);
    const std::string_view leftBytes = rest.substr(0, split);
    const std::string_view rightBytes = rest.substr(split);
    const std::optional<ZPPlainTextFile> left = ZPPlainTextFile::fromBytes(leftBytes);
    const std::optional<ZPPlainTextFile> right = ZPPlainTextFile::fromBytes(rightBytes);
    if (left)
        checkAgainstReader(leftBytes, *left);
    if (right)
        checkAgainstReader(rightBytes, *right);
    if (!left || !right)
        return 0;
    const ZPPlainLineIds ids = ZPPlainLineIds::of(*left, *right);
    // A low bound sends larger inputs through the middle-snake search too.
    const std::vector<std::int64_t> map = ZPIdAlignment::lineMap(ids.left, ids.right, ids.idCount, 64);
    // Opened once and reused by later inputs in the same process.
    static std::FILE *const sink = std::fopen("/dev/null", "w");
    ZPPlainPatchWriter({"left", &*left}, {"right", &*right}, false, sink).write(map);
    return 0;
}
