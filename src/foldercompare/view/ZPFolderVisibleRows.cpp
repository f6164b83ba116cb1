#include "foldercompare/view/ZPFolderVisibleRows.h"

#include <algorithm>
#include <utility>

ZPFolderVisibleRows::ZPFolderVisibleRows(std::shared_ptr<ZPFolderNode> root)
    : m_root(std::move(root))
{
    if (m_root)
        flatten(*m_root);
}

// Depth-first with an explicit stack, so a deep tree cannot exhaust the
// thread's stack; subtree ends are filled in when a node's last descendant
// has been placed.
void ZPFolderVisibleRows::flatten(ZPFolderNode &root)
{
    struct Pending {
        ZPFolderNode *node;
        qsizetype parent;
        int depth;
    };
    std::vector<Pending> stack;
    const auto pushChildren = [&stack](ZPFolderNode &node, qsizetype parent, int depth) {
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            stack.push_back({child->get(), parent, depth});
    };
    pushChildren(root, -1, 0);
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        const qsizetype index = qsizetype(m_entries.size());
        m_entries.push_back({pending.node, pending.node->name.toLower(), pending.parent, index + 1, pending.depth});
        pushChildren(*pending.node, index, pending.depth + 1);
    }
    for (qsizetype index = qsizetype(m_entries.size()) - 1; index >= 0; --index) {
        const qsizetype parent = m_entries[size_t(index)].parent;
        if (parent >= 0)
            m_entries[size_t(parent)].subtreeEnd =
                std::max(m_entries[size_t(parent)].subtreeEnd, m_entries[size_t(index)].subtreeEnd);
    }
}

bool ZPFolderVisibleRows::nodeMatchesFilter(const ZPFolderNode &node, const QString &lowerName,
                                            ZPFolderFilter filter, const QString &query)
{
    const bool passesName = query.isEmpty() || (node.isDirectory && node.expanded) || lowerName.contains(query);
    if (!passesName)
        return false;
    switch (filter) {
    case ZPFolderFilter::Different:
        return node.status == ZPFolderStatus::Different;
    case ZPFolderFilter::LeftOnly:
        return node.status == ZPFolderStatus::LeftOnly;
    case ZPFolderFilter::RightOnly:
        return node.status == ZPFolderStatus::RightOnly;
    case ZPFolderFilter::All:
        break;
    }
    return true;
}

std::vector<char> ZPFolderVisibleRows::matchFlags(ZPFolderFilter filter, const QString &query) const
{
    std::vector<char> matches(m_entries.size());
    for (size_t index = 0; index < m_entries.size(); ++index)
        matches[index] = nodeMatchesFilter(*m_entries[index].node, m_entries[index].lowerName, filter, query);
    return matches;
}

// A folder holds a match when a child matches or a child folder holds one:
// children come after their parent, so one pass from the end carries every
// match up to all its ancestors.
std::vector<char> ZPFolderVisibleRows::holdsMatchFlags(const std::vector<char> &matches) const
{
    std::vector<char> holds(m_entries.size());
    for (qsizetype index = qsizetype(m_entries.size()) - 1; index >= 0; --index) {
        const qsizetype parent = m_entries[size_t(index)].parent;
        if (parent >= 0 && (matches[size_t(index)] || holds[size_t(index)]))
            holds[size_t(parent)] = 1;
    }
    return holds;
}

std::vector<ZPFolderRow> ZPFolderVisibleRows::rows(ZPFolderFilter filter, const QString &searchText) const
{
    const QString query = searchText.toLower();
    // Under All every folder is listed whatever it holds, so only the nodes
    // on the way need testing; the other filters must know what lies below.
    const bool needsHolds = filter != ZPFolderFilter::All;
    const std::vector<char> matches = needsHolds ? matchFlags(filter, query) : std::vector<char>();
    const std::vector<char> holds = needsHolds ? holdsMatchFlags(matches) : std::vector<char>();

    std::vector<ZPFolderRow> rows;
    for (size_t index = 0; index < m_entries.size();) {
        const Entry &entry = m_entries[index];
        const bool matched = needsHolds ? bool(matches[index])
                                        : nodeMatchesFilter(*entry.node, entry.lowerName, filter, query);
        const bool listed = matched || (entry.node->isDirectory && (!needsHolds || holds[index]));
        if (!listed) {
            index = size_t(entry.subtreeEnd);
            continue;
        }
        rows.push_back({entry.node, entry.depth});
        const bool showsChildren = entry.node->isDirectory && entry.node->expanded;
        index = showsChildren ? index + 1 : size_t(entry.subtreeEnd);
    }
    return rows;
}
