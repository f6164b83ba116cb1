/*
 * Serves two parallel lists, entries and marks, as a flat table in which a row number indexes
 * both. setEntries replaces the two together inside a model reset, so views drop what they knew of
 * the old rows, and data answers each role from them.
 */
#include "filecompare/ZPArchiveEntryModel.h"

#include "ui/ZPTheme.h"

ZPArchiveEntryModel::ZPArchiveEntryModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ZPArchiveEntryModel::setEntries(QList<ZPArchiveEntry> entries, QList<ZPEntryMark> marks)
{
    beginResetModel();
    m_entries = std::move(entries);
    // The count is compared after the move, with the entries now held. Marks of another length are
    // dropped whole, since they could not be matched to rows.
    m_marks = marks.size() == m_entries.size() ? std::move(marks) : QList<ZPEntryMark>();
    endResetModel();
}

ZPEntryMark ZPArchiveEntryModel::markAt(int row) const
{
    // An empty mark list takes this path for every row, which makes all of them read as Same.
    return row >= 0 && row < m_marks.size() ? m_marks.at(row) : ZPEntryMark::Same;
}

int ZPArchiveEntryModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent must report no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int ZPArchiveEntryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ZPArchiveEntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const ZPArchiveEntry &entry = m_entries.at(index.row());
    const bool name = index.column() == NameColumn;
    switch (role) {
    case Qt::DisplayRole:
        if (name)
            return entry.name;
        // A folder shows a dash in place of a size.
        return entry.isDirectory ? QStringLiteral("\u2014") : ZPTheme::formatBytes(entry.fileSize);
    case Qt::ToolTipRole:
        return name ? QVariant(entry.name) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (name ? Qt::AlignLeft : Qt::AlignRight));
    case MarkRole:
        return int(markAt(index.row()));
    default:
        return {};
    }
}

QVariant ZPArchiveEntryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? QStringLiteral("Name") : QStringLiteral("Size");
}
