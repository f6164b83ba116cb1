/*
 * Checks that parsing a property list refuses input that nests too deeply, loops or expands far
 * beyond its own size, and still accepts modest input. Helpers build XML text and hand-made binary
 * lists, byte by byte, because such shapes are easiest to make directly. Each case goes through
 * the parser once, and the depth of the resulting tree is compared with the expected one, where 0
 * stands for refusal.
 */
#include "core/ZPPropertyList.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <functional>
#include <vector>

namespace {

// An XML list of arrays nested the given number of times, a string innermost.
QByteArray nestedXml(int levels)
{
    // The comment holds an unclosed <array>, so a depth count that did not skip comments would
    // come out one too high.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- <array> in a comment opens nothing -->\n"
           "<plist version=\"1.0\">" + QByteArray("<array>").repeated(levels) + "<string>x</string>"
        + QByteArray("</array>").repeated(levels) + "</plist>";
}

// A binary list written by hand: object i is an array of the objects that
// children(i) names; 4-byte offsets and references.
QByteArray binaryList(int objectCount, const std::function<std::vector<quint32>(int)> &children)
{
    QByteArray bytes("bplist00");
    std::vector<quint32> offsets;
    const auto appendBigEndian = [&](quint64 value, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xFF));
    };
    for (int object = 0; object < objectCount; ++object) {
        // Offsets count from the start of the file, header included, so the first object lies at
        // 8.
        offsets.push_back(quint32(bytes.size()));
        const std::vector<quint32> references = children(object);
        // The low half of the marker byte holds counts up to 14. The value 15 says that an integer
        // object with the count follows, here 0x12 for one of four bytes.
        if (references.size() < 15) {
            bytes.append(char(0xA0 | references.size()));
        } else {
            bytes.append(char(0xAF));
            bytes.append(char(0x12));
            appendBigEndian(references.size(), 4);
        }
        for (const quint32 reference : references)
            appendBigEndian(reference, 4);
    }
    const quint64 tableOffset = quint64(bytes.size());
    for (const quint32 offset : offsets)
        appendBigEndian(offset, 4);
    // The trailer is 32 bytes: six zeros, the width of an offset, the width of a reference, then
    // the object count, the top object (0) and the place of the offset table, eight bytes each.
    bytes.append(QByteArray(6, '\0'));
    bytes.append(char(4));
    bytes.append(char(4));
    appendBigEndian(quint64(objectCount), 8);
    appendBigEndian(0, 8);
    appendBigEndian(tableOffset, 8);
    return bytes;
}

// A chain: each array holds the next, the last is empty.
QByteArray nestedBinary(int levels)
{
    // With 3 levels, object 0 holds 1, 1 holds 2, and 2 is empty.
    return binaryList(levels, [levels](int object) {
        return object + 1 < levels ? std::vector<quint32>{quint32(object + 1)} : std::vector<quint32>{};
    });
}

// An array that refers to one data object of the given size many times.
QByteArray sharedData(int references, int dataBytes)
{
    QByteArray bytes("bplist00");
    const auto appendBigEndian = [&](quint64 value, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xFF));
    };
    const quint32 arrayOffset = quint32(bytes.size());
    bytes.append(char(0xAF));
    bytes.append(char(0x12));
    appendBigEndian(quint64(references), 4);
    // Every reference names object 1, the data, which is stored once however often it is used.
    for (int index = 0; index < references; ++index)
        appendBigEndian(1, 4);
    const quint32 dataOffset = quint32(bytes.size());
    bytes.append(char(0x4F));
    bytes.append(char(0x12));
    appendBigEndian(quint64(dataBytes), 4);
    bytes.append(QByteArray(dataBytes, 'd'));
    const quint64 tableOffset = quint64(bytes.size());
    appendBigEndian(arrayOffset, 4);
    appendBigEndian(dataOffset, 4);
    bytes.append(QByteArray(6, '\0'));
    bytes.append(char(4));
    bytes.append(char(4));
    appendBigEndian(2, 8);
    appendBigEndian(0, 8);
    appendBigEndian(tableOffset, 8);
    return bytes;
}

// Follows the first item of each array, which suffices for the lists built here. A string, data or
// an empty array counts as one level. The recursion is as deep as the tree, so it must run only on
// lists the parser has accepted.
int depthOf(plist_t node)
{
    if (plist_get_node_type(node) != PLIST_ARRAY || plist_array_get_size(node) == 0)
        return 1;
    return 1 + depthOf(plist_array_get_item(node, 0));
}

struct BoundCase {
    const char *name;
    QByteArray bytes;
    int parsedDepth;  // 0: refused
};

// Makes a failing case print its name in place of its bytes, which can run to megabytes.
void PrintTo(const BoundCase &testCase, std::ostream *out) { *out << testCase.name; }

class ZPPropertyListBounds : public ::testing::TestWithParam<BoundCase> {};

} // namespace

TEST_P(ZPPropertyListBounds, nesting_loops_and_expansion_are_measured_before_parsing)
{
    const BoundCase &testCase = GetParam();
    const ZPPropertyList::Node root = ZPPropertyList::parse(testCase.bytes);
    if (testCase.parsedDepth == 0) {
        EXPECT_FALSE(root);
        return;
    }
    ASSERT_TRUE(root);
    EXPECT_EQ(depthOf(root.get()), testCase.parsedDepth);
}

// The two depths for 200 levels differ because the XML list has a string inside its innermost
// array (200 + 1), while the innermost binary array is empty and is itself the last level. In the
// loop, object 0 holds 1, 1 holds 2 and 2 holds 0 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPPropertyListBounds,
    ::testing::Values(
        BoundCase{"xml_within_the_bound", nestedXml(200), 201},
        BoundCase{"xml_200000_levels", nestedXml(200000), 0},
        BoundCase{"xml_empty_elements_open_no_level",
                  "<plist><array>" + QByteArray("<array/><true/>").repeated(5000) + "</array></plist>", 2},
        BoundCase{"binary_within_the_bound", nestedBinary(200), 200},
        BoundCase{"binary_200000_levels", nestedBinary(200000), 0},
        BoundCase{"binary_loop", binaryList(3, [](int object) { return std::vector<quint32>{quint32((object + 1) % 3)}; }), 0},
        // Each array holds the next one twice: 40 objects that libplist
        // would copy out to 2^40 nodes.
        BoundCase{"binary_shared_references",
                  binaryList(40, [](int object) {
                      return object + 1 < 40 ? std::vector<quint32>{quint32(object + 1), quint32(object + 1)}
                                             : std::vector<quint32>{};
                  }),
                  0},
        BoundCase{"binary_data_shared_a_few_times", sharedData(3, 1 << 20), 2},
        // 100 copies of 1 MiB from 1 MiB of input.
        BoundCase{"binary_data_shared_past_the_payload_bound", sharedData(100, 1 << 20), 0},
        BoundCase{"binary_reference_past_the_objects", binaryList(2, [](int) { return std::vector<quint32>{7}; }), 0}),
    [](const auto &info) { return std::string(info.param.name); });
