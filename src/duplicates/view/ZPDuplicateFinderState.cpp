/*
 * Holds the groups and derives the visible ones from them. m_visible stores ascending indices into
 * m_groups, so it is rebuilt whenever the groups or the category change; keep marks do not affect
 * it. Strategy choices are delegated to the engine, which works on a list of groups in place.
 */
#include "duplicates/view/ZPDuplicateFinderState.h"

#include "duplicates/ZPDuplicateEngine.h"

void ZPDuplicateFinderState::setGroups(QList<ZPDuplicateGroup> groups)
{
    m_groups = std::move(groups);
    m_stats = ZPDuplicateEngine::statsForGroups(m_groups);
    refreshVisibleGroups();
}

void ZPDuplicateFinderState::clickCategory(qint64 tag)
{
    m_category = tag == m_category ? kAllCategories : tag;
    refreshVisibleGroups();
}

void ZPDuplicateFinderState::refreshVisibleGroups()
{
    m_visible.clear();
    m_visible.reserve(m_groups.size());
    for (qsizetype index = 0; index < m_groups.size(); ++index) {
        if (m_category == kAllCategories || m_groups[index].category == m_category)
            m_visible.append(index);
    }
}

quint64 ZPDuplicateFinderState::reclaimableBytesOfAllGroups() const
{
    return ZPDuplicateEngine::reclaimableBytesInGroups(m_groups);
}

quint64 ZPDuplicateFinderState::reclaimableBytesOfVisibleGroups() const
{
    quint64 total = 0;
    for (const qsizetype index : m_visible)
        total += m_groups[index].reclaimableSize();
    return total;
}

void ZPDuplicateFinderState::toggleFileKeep(qsizetype groupIndex, qsizetype fileIndex)
{
    ZPDuplicateFile &file = m_groups[groupIndex].files[fileIndex];
    file.keep = !file.keep;
}

void ZPDuplicateFinderState::setGroupsChecked(const QList<qsizetype> &groupIndices, bool checked)
{
    if (!checked) {
        for (const qsizetype index : groupIndices) {
            for (ZPDuplicateFile &file : m_groups[index].files)
                file.keep = true;
        }
        return;
    }
    // The engine takes a whole list, so the chosen groups are moved out, marked, and moved back to
    // the same indices. For indices 2 and 5, targets 0 and 1 return to 2 and 5. Each index may
    // appear once: a repeat would move from a group already moved out.
    QList<ZPDuplicateGroup> targets;
    targets.reserve(groupIndices.size());
    for (const qsizetype index : groupIndices)
        targets.append(std::move(m_groups[index]));
    ZPDuplicateEngine::applyKeepStrategyToGroups(targets);
    for (qsizetype position = 0; position < groupIndices.size(); ++position)
        m_groups[groupIndices[position]] = std::move(targets[position]);
}

void ZPDuplicateFinderState::autoSelect()
{
    ZPDuplicateEngine::applyKeepStrategyToGroups(m_groups);
}
