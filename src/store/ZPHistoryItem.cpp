/*
 * Builds history items either as new runs, with a fresh identifier and the current time, or from
 * stored values.
 */
#include "store/ZPHistoryItem.h"

#include <QUuid>

ZPHistoryItem::ZPHistoryItem()
    : ZPHistoryItem(kFileCompareKind, {}, QString())
{
}

ZPHistoryItem::ZPHistoryItem(qint64 kind, const QStringList &paths, const QString &title)
    : m_identifier(newIdentifier())
    , m_kind(kind)
    , m_paths(paths)
    , m_date(QDateTime::currentDateTimeUtc())
    , m_title(title.isEmpty() ? QStringLiteral("Comparison") : title)
{
}

// Takes the values exactly as given, so a decoded item with an empty title keeps it instead of
// becoming "Comparison".
ZPHistoryItem::ZPHistoryItem(const QString &identifier, qint64 kind, const QStringList &paths,
                             const QDateTime &date, const QString &title)
    : m_identifier(identifier)
    , m_kind(kind)
    , m_paths(paths)
    , m_date(date)
    , m_title(title)
{
}

QString ZPHistoryItem::newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
