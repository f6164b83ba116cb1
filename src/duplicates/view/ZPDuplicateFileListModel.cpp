/*
 * Serves the files of one group to the list view, reading them from the shared state at each call
 * instead of holding a copy. The group index must therefore fit the state's current groups, or be
 * -1 for an empty list.
 */
#include "duplicates/view/ZPDuplicateFileListModel.h"

#include "duplicates/view/ZPDuplicateFinderState.h"
#include "duplicates/view/ZPDuplicateFinderTexts.h"

ZPDuplicateFileListModel::ZPDuplicateFileListModel(const ZPDuplicateFinderState *state, QObject *parent)
    : QAbstractListModel(parent)
    , m_state(state)
{
}

void ZPDuplicateFileListModel::showGroup(qsizetype groupIndex)
{
    beginResetModel();
    m_groupIndex = groupIndex;
    endResetModel();
}

void ZPDuplicateFileListModel::refreshRows()
{
    // With no rows there is no first or last index to report.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int ZPDuplicateFileListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_groupIndex < 0)
        return 0;
    return int(m_state->group(m_groupIndex).files.size());
}

QVariant ZPDuplicateFileListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex has tested the row against rowCount, which is 0 without a group, so this lookup
    // has a group and a file.
    const ZPDuplicateFile &file = m_state->group(m_groupIndex).files[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return file.path;
    case DetailRole: return ZPDuplicateFinderTexts::fileDetail(file);
    case KeepRole: return file.keep;
    default: return {};
    }
}
