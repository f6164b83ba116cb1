/*
 * Keeps the run list in memory and mirrors it to one property-list file through ZPHistoryArchive.
 * Each change edits m_items first and then calls persist(); no lock guards the list.
 */
#include "store/ZPHistoryStore.h"

#include "store/ZPHistoryArchive.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

ZPHistoryStore *ZPHistoryStore::shared()
{
    static ZPHistoryStore *const instance = [] {
        auto *store = new ZPHistoryStore;
        store->load();
        return store;
    }();
    return instance;
}

QString ZPHistoryStore::fileURL() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Zephyne");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/history.plist");
}

void ZPHistoryStore::load()
{
    QFile file(fileURL());
    if (!file.open(QIODevice::ReadOnly)) {
        m_items.clear();
        return;
    }
    m_items = ZPHistoryArchive::decode(file.readAll()).value_or(QList<ZPHistoryItem>());
}

bool ZPHistoryStore::persist() const
{
    const QByteArray encoded = ZPHistoryArchive::encode(m_items);
    // Even an empty list encodes to some bytes, so no bytes at all means that encoding failed.
    if (encoded.isEmpty())
        return false;
    QSaveFile file(fileURL());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(encoded);
    // QSaveFile remembers a failed write, and commit() then returns false without replacing the
    // old file.
    return file.commit();
}

ZPHistoryItem ZPHistoryStore::addItemWithKind(qint64 kind, const QStringList &paths, const QString &title)
{
    const ZPHistoryItem item(kind, paths, title);
    m_items.prepend(item);
    // New items go in front, so trimming from the back drops the oldest.
    while (m_items.size() > kMaxItems)
        m_items.removeLast();
    persist();
    return item;
}

void ZPHistoryStore::removeItem(const ZPHistoryItem &item)
{
    // Equality covers all fields, including identifier and date.
    m_items.removeAll(item);
    persist();
}

void ZPHistoryStore::clear()
{
    m_items.clear();
    persist();
}
