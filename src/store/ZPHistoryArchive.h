#pragma once

#include "store/ZPHistoryItem.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The history file's format: a binary property list whose root is an array
// of dictionaries with the keys "identifier", "kind", "paths", "date" and
// "title". A key that is missing or holds another type reads as its default.
class ZPHistoryArchive
{
public:
    ZPHistoryArchive() = delete;

    static QByteArray encode(const QList<ZPHistoryItem> &items);
    // Nothing when the bytes are not a property list whose root is an array
    // of dictionaries.
    static std::optional<QList<ZPHistoryItem>> decode(const QByteArray &bytes);
};
