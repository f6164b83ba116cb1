#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QUrl>

// The table of locations the user handed to the application, keyed by path.
// Linux has no per-location sandbox grants, so starting and stopping access
// does nothing; the table keeps its registration and lookup rules so that
// every caller goes through one place. Safe from any thread.
class ZPBookmarkStore
{
public:
    static ZPBookmarkStore *shared();

    void rememberURL(const QUrl &location);
    // False for an empty path; otherwise starts access (re-using the entry of
    // exactly this path, or making one) and returns true.
    bool startAccessingPath(const QString &path);
    void stopAll();

    // The stored location of exactly this path, or an empty URL.
    QUrl locationForPath(const QString &path) const;
    qsizetype count() const;

private:
    ZPBookmarkStore() = default;

    mutable QMutex m_mutex;
    QHash<QString, QUrl> m_accessed;
};
