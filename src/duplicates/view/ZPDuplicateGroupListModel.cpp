/*
 * Serves the group list straight from the finder's state and keeps no copy. Each query reads the
 * state as it is at that moment, so whoever changes it must call reload() or refreshRows()
 * afterwards, or the views keep showing old rows.
 */
#include "duplicates/view/ZPDuplicateGroupListModel.h"

#include "duplicates/view/ZPDuplicateFinderState.h"
#include "duplicates/view/ZPDuplicateFinderTexts.h"

ZPDuplicateGroupListModel::ZPDuplicateGroupListModel(const ZPDuplicateFinderState *state, QObject *parent)
    : QAbstractListModel(parent)
    , m_state(state)
{
}

int ZPDuplicateGroupListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_state->visibleCount());
}

QVariant ZPDuplicateGroupListModel::data(const QModelIndex &index, int role) const
{
    // Also turns away rows past the end, so the lookups below get a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ZPDuplicateGroup &group = m_state->visibleGroup(index.row());
    switch (role) {
    case Qt::DisplayRole: return group.displayName;
    case Qt::ToolTipRole: return group.files.isEmpty() ? QString() : group.files.front().path;
    case Qt::CheckStateRole: return group.removeCount() > 0 ? Qt::Checked : Qt::Unchecked;
    case DetailRole: return ZPDuplicateFinderTexts::groupDetail(group);
    case SizeRole: return ZPDuplicateFinderTexts::groupSize(group);
    case GroupIndexRole: return QVariant::fromValue(m_state->visibleGroupIndices()[index.row()]);
    default: return {};
    }
}

void ZPDuplicateGroupListModel::reload()
{
    // The state has already changed by now; the reset makes views ask for everything again.
    beginResetModel();
    endResetModel();
}

void ZPDuplicateGroupListModel::refreshRows()
{
    // With no rows the last index would be row -1.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}
