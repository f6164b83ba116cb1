#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// One recorded run: a file compare (kind 0), a folder compare (1) or a
// duplicate scan (2) over its paths, with the moment it ran and its title.
class ZPHistoryItem
{
public:
    static constexpr qint64 kFileCompareKind = 0;
    static constexpr qint64 kFolderCompareKind = 1;
    static constexpr qint64 kDuplicateScanKind = 2;

    // A new entry: fresh identifier, the current moment, kind 0, no paths,
    // the title "Comparison".
    ZPHistoryItem();
    ZPHistoryItem(qint64 kind, const QStringList &paths, const QString &title);
    ZPHistoryItem(const QString &identifier, qint64 kind, const QStringList &paths, const QDateTime &date,
                  const QString &title);

    static QString newIdentifier();

    QString identifier() const { return m_identifier; }
    qint64 kind() const { return m_kind; }
    QStringList paths() const { return m_paths; }
    QDateTime date() const { return m_date; }
    QString title() const { return m_title; }

    friend bool operator==(const ZPHistoryItem &, const ZPHistoryItem &) = default;

private:
    QString m_identifier;
    qint64 m_kind = kFileCompareKind;
    QStringList m_paths;
    QDateTime m_date;
    QString m_title;
};
