#include "core/ZPPropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr QByteArrayView kBinaryMagic("bplist00");
constexpr qsizetype kTrailerBytes = 32;

quint64 bigEndian(QByteArrayView bytes, qsizetype offset, qsizetype width)
{
    quint64 value = 0;
    for (qsizetype index = 0; index < width; ++index)
        value = (value << 8) | quint8(bytes[offset + index]);
    return value;
}

// The nesting of an XML list: every start tag opens a level, every end tag
// closes one; comments, CDATA sections, declarations and processing
// instructions open none. Where the reading could differ from libplist's it
// errs towards more depth (a start tag holding a quote never counts as
// empty), so a list counted within the bound is within it for libplist too.
bool xmlIsWithinBounds(QByteArrayView bytes)
{
    int depth = 0;
    qsizetype position = bytes.indexOf('<');
    while (position >= 0) {
        const QByteArrayView rest = bytes.sliced(position);
        qsizetype end = -1;
        if (rest.startsWith("<!--")) {
            end = bytes.indexOf("-->", position + 4);
            end = end < 0 ? -1 : end + 2;
        } else if (rest.startsWith("<![CDATA[")) {
            end = bytes.indexOf("]]>", position + 9);
            end = end < 0 ? -1 : end + 2;
        } else {
            end = bytes.indexOf('>', position + 1);
            if (end < 0)
                return true;  // an unfinished tag: libplist stops there
            const QByteArrayView tag = bytes.sliced(position, end + 1 - position);
            if (tag.startsWith("</")) {
                depth = std::max(depth - 1, 0);
            } else if (!tag.startsWith("<!") && !tag.startsWith("<?")) {
                const bool isEmpty = tag.endsWith("/>") && !tag.contains('"') && !tag.contains('\'');
                if (!isEmpty && ++depth > ZPPropertyList::kMaxNesting)
                    return false;
            }
        }
        if (end < 0)
            return true;  // an unfinished comment or section: nothing follows
        position = bytes.indexOf('<', end + 1);
    }
    return true;
}

// The objects of a binary list as its trailer and offset table describe them.
class BinaryObjects
{
public:
    static std::optional<BinaryObjects> read(QByteArrayView bytes)
    {
        if (bytes.size() < kBinaryMagic.size() + kTrailerBytes)
            return std::nullopt;
        BinaryObjects objects(bytes);
        const qsizetype trailer = bytes.size() - kTrailerBytes;
        objects.m_offsetWidth = quint8(bytes[trailer + 6]);
        objects.m_referenceWidth = quint8(bytes[trailer + 7]);
        const quint64 count = bigEndian(bytes, trailer + 8, 8);
        objects.m_root = bigEndian(bytes, trailer + 16, 8);
        objects.m_tableOffset = bigEndian(bytes, trailer + 24, 8);
        const auto validWidth = [](qsizetype width) { return width >= 1 && width <= 8; };
        if (!validWidth(objects.m_offsetWidth) || !validWidth(objects.m_referenceWidth) || count == 0
            || objects.m_root >= count || objects.m_tableOffset >= quint64(trailer)
            || count > (quint64(trailer) - objects.m_tableOffset) / quint64(objects.m_offsetWidth))
            return std::nullopt;
        objects.m_count = qsizetype(count);
        return objects;
    }

    qsizetype count() const { return m_count; }
    qsizetype root() const { return qsizetype(m_root); }

    struct Object {
        std::vector<qsizetype> children;  // keys and values of a dictionary
        qint64 payloadBytes = 0;          // what a string or data object holds
    };

    // The objects a container refers to, or the bytes a string or data
    // object holds; nothing when the object lies outside the data.
    std::optional<Object> read(qsizetype object) const
    {
        const quint64 offset = bigEndian(m_bytes, qsizetype(m_tableOffset) + object * m_offsetWidth, m_offsetWidth);
        if (offset < quint64(kBinaryMagic.size()) || offset >= m_tableOffset)
            return std::nullopt;
        const quint8 marker = quint8(m_bytes[qsizetype(offset)]);
        const int type = marker >> 4;
        const bool isArrayOrSet = type == 0xA || type == 0xB || type == 0xC;
        const bool hasLength = type >= 0x4 && type <= 0x7;
        if (!isArrayOrSet && type != 0xD && !hasLength)
            return Object();
        qsizetype position = qsizetype(offset) + 1;
        std::optional<quint64> size = marker & 0x0F;
        if (*size == 0x0F)
            size = extendedSize(&position);
        if (!size)
            return std::nullopt;
        if (hasLength) {
            const quint64 unitBytes = type == 0x6 ? 2 : 1;
            if (*size > (m_tableOffset - quint64(position)) / unitBytes)
                return std::nullopt;
            return Object{{}, qint64(*size * unitBytes)};
        }
        const quint64 referenceCount = type == 0xD ? *size * 2 : *size;
        const quint64 available = (m_tableOffset - quint64(position)) / quint64(m_referenceWidth);
        if (*size > available || referenceCount > available)
            return std::nullopt;
        Object container;
        container.children.reserve(size_t(referenceCount));
        for (quint64 index = 0; index < referenceCount; ++index) {
            const quint64 child = bigEndian(m_bytes, position + qsizetype(index) * m_referenceWidth, m_referenceWidth);
            if (child >= quint64(m_count))
                return std::nullopt;
            container.children.push_back(qsizetype(child));
        }
        return container;
    }

private:
    explicit BinaryObjects(QByteArrayView bytes) : m_bytes(bytes) {}

    // A size past 14 follows the marker as an integer object of 1 to 8 bytes.
    std::optional<quint64> extendedSize(qsizetype *position) const
    {
        if (quint64(*position) >= m_tableOffset)
            return std::nullopt;
        const quint8 marker = quint8(m_bytes[*position]);
        const qsizetype width = qsizetype(1) << (marker & 0x0F);
        if ((marker >> 4) != 0x1 || width > 8 || quint64(*position + 1 + width) > m_tableOffset)
            return std::nullopt;
        const quint64 size = bigEndian(m_bytes, *position + 1, width);
        *position += 1 + width;
        return size;
    }

    QByteArrayView m_bytes;
    qsizetype m_offsetWidth = 0;
    qsizetype m_referenceWidth = 0;
    qsizetype m_count = 0;
    quint64 m_root = 0;
    quint64 m_tableOffset = 0;
};

// Walks the objects reachable from the root without recursion, measuring
// each object once: its depth, and the nodes and payload bytes it expands to
// when every reference is copied, as libplist does.
bool binaryIsWithinBounds(QByteArrayView bytes)
{
    const std::optional<BinaryObjects> objects = BinaryObjects::read(bytes);
    if (!objects)
        return false;
    // Without shared references the payload is at most the input itself.
    const qint64 maxPayloadBytes = qint64(bytes.size()) + ZPPropertyList::kMaxSharedPayloadBytes;
    enum class State : quint8 { Unvisited, Open, Measured };
    std::vector<State> states(size_t(objects->count()), State::Unvisited);
    std::vector<int> depths(size_t(objects->count()), 0);
    std::vector<qint64> nodes(size_t(objects->count()), 0);
    std::vector<qint64> payloads(size_t(objects->count()), 0);
    struct Frame {
        qsizetype object;
        BinaryObjects::Object contents;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    const auto open = [&](qsizetype object) {
        std::optional<BinaryObjects::Object> contents = objects->read(object);
        if (!contents || stack.size() >= size_t(ZPPropertyList::kMaxNesting))
            return false;
        states[size_t(object)] = State::Open;
        stack.push_back(Frame{object, std::move(*contents)});
        return true;
    };
    if (!open(objects->root()))
        return false;
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next < frame.contents.children.size()) {
            const qsizetype child = frame.contents.children[frame.next++];
            if (states[size_t(child)] == State::Open)
                return false;  // a loop
            if (states[size_t(child)] == State::Unvisited && !open(child))
                return false;
            continue;
        }
        int depth = 0;
        qint64 count = 1;
        qint64 payload = frame.contents.payloadBytes;
        for (const qsizetype child : frame.contents.children) {
            depth = std::max(depth, depths[size_t(child)]);
            count += nodes[size_t(child)];
            payload += payloads[size_t(child)];
            if (count > ZPPropertyList::kMaxNodes || payload > maxPayloadBytes)
                return false;
        }
        if (depth + 1 > ZPPropertyList::kMaxNesting || payload > maxPayloadBytes)
            return false;
        depths[size_t(frame.object)] = depth + 1;
        nodes[size_t(frame.object)] = count;
        payloads[size_t(frame.object)] = payload;
        states[size_t(frame.object)] = State::Measured;
        stack.pop_back();
    }
    return true;
}

} // namespace

void ZPPropertyList::NodeDeleter::operator()(void *node) const
{
    plist_free(static_cast<plist_t>(node));
}

bool ZPPropertyList::isWithinBounds(QByteArrayView bytes)
{
    if (bytes.startsWith(kBinaryMagic))
        return binaryIsWithinBounds(bytes);
    return xmlIsWithinBounds(bytes);
}

ZPPropertyList::Node ZPPropertyList::parse(QByteArrayView bytes)
{
    // libplist takes buffer lengths as 32-bit counts.
    if (bytes.isEmpty() || bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max())
        || !isWithinBounds(bytes))
        return Node();
    plist_t parsed = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &parsed);
    return Node(parsed);
}
