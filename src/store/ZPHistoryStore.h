#pragma once

#include "store/ZPHistoryItem.h"

#include <QList>
#include <QString>

// The list of runs the user has made, newest first, at most kMaxItems long.
// One store per process, filled from the history file on first use and
// rewritten whole, atomically, after every change. Used on the main thread.
class ZPHistoryStore
{
public:
    static constexpr qsizetype kMaxItems = 80;

    // The single store; the first call creates it and loads the file.
    static ZPHistoryStore *shared();

    // ~/.local/share/Zephyne/history.plist; makes sure the folder exists.
    QString fileURL() const;
    // Replaces the list with the file's entries, or with nothing when the
    // file is missing, unreadable or damaged.
    void load();
    // Writes the whole list to the file; false when it could not be written
    // (the previous file is then left as it was).
    bool persist() const;

    QList<ZPHistoryItem> items() const { return m_items; }
    ZPHistoryItem addItemWithKind(qint64 kind, const QStringList &paths, const QString &title);
    void removeItem(const ZPHistoryItem &item);
    void clear();

private:
    ZPHistoryStore() = default;

    QList<ZPHistoryItem> m_items;
};
