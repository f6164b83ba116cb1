#pragma once

#include <QByteArrayView>

#include <memory>

// Reading property lists (XML and binary) from outside bytes. libplist parses
// containers recursively, without a limit on depth and copying objects that
// several containers share, so the bytes are measured first: a list whose
// containers nest deeper than kMaxNesting, whose binary objects refer to one
// another in a loop, or whose shared objects would expand to more than
// kMaxNodes nodes or to kMaxSharedPayloadBytes of strings and data beyond the
// size of the input is not parsed at all and reads as damaged.
class ZPPropertyList
{
public:
    ZPPropertyList() = delete;

    static constexpr int kMaxNesting = 256;
    static constexpr qint64 kMaxNodes = 200'000;
    static constexpr qint64 kMaxSharedPayloadBytes = qint64(64) << 20;

    struct NodeDeleter
    {
        void operator()(void *node) const;
    };
    // A parsed plist_t, freed with plist_free.
    using Node = std::unique_ptr<void, NodeDeleter>;

    // The parsed root; null when the bytes are not a property list or break
    // one of the bounds above.
    static Node parse(QByteArrayView bytes);
    // Whether libplist may be handed the bytes: false for a list past the
    // bounds and for binary lists whose tables do not hold together.
    static bool isWithinBounds(QByteArrayView bytes);
};
