#pragma once

#include "duplicates/ZPDuplicateGroup.h"
#include "duplicates/ZPDuplicateScanStats.h"

#include <QList>

// What the Duplicate Finder shows and the user changes, kept apart from its
// widgets: the scan's groups in scan order, the category chip that filters
// them, and the keep marks. Groups are named by their index in allGroups();
// rows of the group list are positions in visibleGroupIndices().
class ZPDuplicateFinderState
{
public:
    // 0 shows every category, 1 to 6 one category.
    static constexpr qint64 kAllCategories = 0;

    // Replaces the groups; the chip filter stays as it was.
    void setGroups(QList<ZPDuplicateGroup> groups);
    const QList<ZPDuplicateGroup> &allGroups() const { return m_groups; }
    const ZPDuplicateGroup &group(qsizetype groupIndex) const { return m_groups[groupIndex]; }

    qint64 category() const { return m_category; }
    // A chip click: that chip's category, or all categories when it was
    // already the chosen one.
    void clickCategory(qint64 tag);

    const QList<qsizetype> &visibleGroupIndices() const { return m_visible; }
    qsizetype visibleCount() const { return m_visible.size(); }
    const ZPDuplicateGroup &visibleGroup(qsizetype row) const { return m_groups[m_visible[row]]; }

    // Per-category counts of all groups, whatever chip is chosen.
    const ZPDuplicateScanStats &stats() const { return m_stats; }
    quint64 reclaimableBytesOfAllGroups() const;
    quint64 reclaimableBytesOfVisibleGroups() const;

    // Keep marks. Any number of a group's copies may be kept, none included.
    void toggleFileKeep(qsizetype groupIndex, qsizetype fileIndex);
    // Checked: the keep strategy's choice (one copy kept); unchecked: every
    // copy kept, so nothing of the group is removed.
    void setGroupsChecked(const QList<qsizetype> &groupIndices, bool checked);
    void autoSelect();

private:
    void refreshVisibleGroups();

    QList<ZPDuplicateGroup> m_groups;
    QList<qsizetype> m_visible;
    ZPDuplicateScanStats m_stats;
    qint64 m_category = kAllCategories;
};
