/*
 * Turns history items into binary property-list bytes and back through libplist. Encoding builds
 * one dictionary per item under a root array and serialises the whole tree. Decoding checks the
 * root and each entry's type, then hands the fields to small readers that check the node type and
 * fall back to a default, so one bad field does not lose its item.
 */
#include "store/ZPHistoryArchive.h"

#include "core/ZPPropertyList.h"

#include <plist/plist.h>

#include <limits>

namespace {

// Property-list dates count seconds from this moment.
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
using PlistNode = ZPPropertyList::Node;

plist_t stringNode(const QString &text)
{
    return plist_new_string(text.toUtf8().constData());
}

// Rounds the seconds down, so the fraction handed to libplist is not negative. For a date 1500 ms
// before the reference, seconds is -((1500 + 999) / 1000) = -2 and microseconds is (-1500 + 2000)
// * 1000 = 500000, which add up to -1.5 s.
plist_t dateNode(const QDateTime &date)
{
    const qint64 milliseconds = kReferenceDate.msecsTo(date);
    const qint64 seconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
    const qint64 microseconds = (milliseconds - seconds * 1000) * 1000;
    return plist_new_date(int32_t(seconds), int32_t(microseconds));
}

// Nodes put into a dictionary or array belong to it from then on, so nothing here frees them; the
// caller takes over the returned dictionary.
plist_t itemNode(const ZPHistoryItem &item)
{
    plist_t dictionary = plist_new_dict();
    plist_dict_set_item(dictionary, "identifier", stringNode(item.identifier()));
    plist_dict_set_item(dictionary, "kind", plist_new_uint(uint64_t(item.kind())));
    plist_t paths = plist_new_array();
    for (const QString &path : item.paths())
        plist_array_append_item(paths, stringNode(path));
    plist_dict_set_item(dictionary, "paths", paths);
    plist_dict_set_item(dictionary, "date", dateNode(item.date()));
    plist_dict_set_item(dictionary, "title", stringNode(item.title()));
    return dictionary;
}

// Read in place: a damaged file may hold a string with a zero byte inside,
// which libplist's copying reader (plist_get_string_val) answers by aborting
// the program. Found by fuzz/target_history_archive.
std::optional<QString> stringValue(plist_t node)
{
    // No value means a missing key or another type, and lets the caller choose a default; an empty
    // string that was stored stays an empty string.
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    if (!text || length > uint64_t(std::numeric_limits<qsizetype>::max()))
        return QString();
    return QString::fromUtf8(text, qsizetype(length));
}

// A missing or mistyped kind reads as a file compare; a number outside the known kinds is passed
// on unchanged.
qint64 kindValue(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return ZPHistoryItem::kFileCompareKind;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return qint64(value);
}

QStringList pathsValue(plist_t node)
{
    QStringList paths;
    if (!node || plist_get_node_type(node) != PLIST_ARRAY)
        return paths;
    const uint32_t count = plist_array_get_size(node);
    for (uint32_t index = 0; index < count; ++index) {
        // Entries that are not strings are skipped, so the result may be shorter than the array.
        if (const std::optional<QString> path = stringValue(plist_array_get_item(node, index)))
            paths.append(*path);
    }
    return paths;
}

// Without a usable date the item gets the moment of decoding, so it differs from one decode to the
// next.
QDateTime dateValue(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_DATE)
        return QDateTime::currentDateTimeUtc();
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    // libplist splits the stored fraction of seconds by truncating towards
    // zero and reports the fraction without its sign: before the reference
    // date the fraction lies further back. A damaged file may hold any
    // 32-bit value there, the most negative one included.
    const qint64 fraction = qAbs(qint64(microseconds)) / 1000;
    // The 1500 ms example comes back as seconds -1 and microseconds 500000: -1000 - 500 = -1500
    // ms.
    return kReferenceDate.addMSecs(qint64(seconds) * 1000 + (seconds < 0 ? -fraction : fraction));
}

// An absent key gives a null node, which each reader accepts. An item stored without an identifier
// gets a new random one at each decoding.
ZPHistoryItem decodeItem(plist_t dictionary)
{
    const std::optional<QString> identifier = stringValue(plist_dict_get_item(dictionary, "identifier"));
    return ZPHistoryItem(identifier.value_or(ZPHistoryItem::newIdentifier()),
                         kindValue(plist_dict_get_item(dictionary, "kind")),
                         pathsValue(plist_dict_get_item(dictionary, "paths")),
                         dateValue(plist_dict_get_item(dictionary, "date")),
                         stringValue(plist_dict_get_item(dictionary, "title")).value_or(QString()));
}

} // namespace

QByteArray ZPHistoryArchive::encode(const QList<ZPHistoryItem> &items)
{
    PlistNode root(plist_new_array());
    for (const ZPHistoryItem &item : items)
        plist_array_append_item(root.get(), itemNode(item));
    // libplist allocates this buffer, so it is copied into the QByteArray and then released with
    // libplist's own function. If nothing was produced, the result is empty, which
    // ZPHistoryStore::persist() takes as failure.
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    QByteArray encoded(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return encoded;
}

std::optional<QList<ZPHistoryItem>> ZPHistoryArchive::decode(const QByteArray &bytes)
{
    const PlistNode root = ZPPropertyList::parse(bytes);
    plist_t parsed = root.get();
    if (!parsed || plist_get_node_type(parsed) != PLIST_ARRAY)
        return std::nullopt;
    QList<ZPHistoryItem> items;
    const uint32_t count = plist_array_get_size(parsed);
    for (uint32_t index = 0; index < count; ++index) {
        plist_t entry = plist_array_get_item(parsed, index);
        // Unlike a bad field, an entry of the wrong type rejects the whole archive.
        if (plist_get_node_type(entry) != PLIST_DICT)
            return std::nullopt;
        items.append(decodeItem(entry));
    }
    return items;
}
