#include "foldercompare/ZPNameOrder.h"

#include <QLocale>

#include <algorithm>

namespace {

// From this many siblings on, one collation key per name and cheap key
// comparisons beat collating each pair anew (n log n collations); measured in
// bench/, docs/performance.md.
constexpr std::size_t kMinimumSiblingsForSortKeys = 16;

// The C locale collates by code point and ignores the numeric mode, which
// would put file10 before file2; English rules stand in for it.
QLocale collationLocale()
{
    const QLocale user;
    if (user.language() == QLocale::C)
        return QLocale(QLocale::English);
    return user;
}

using NodePointer = std::unique_ptr<ZPFolderNode>;

} // namespace

ZPNameOrder::ZPNameOrder() : m_collator(collationLocale())
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int ZPNameOrder::compareNames(const QString &left, const QString &right) const
{
    const int order = m_collator.compare(left, right);
    if (order != 0)
        return order;
    // Names equal but for case (Notes.txt, notes.txt) keep one stable order.
    return left.compare(right);
}

void ZPNameOrder::sortTree(ZPFolderNode &node) const
{
    std::vector<ZPFolderNode *> pending{&node};
    while (!pending.empty()) {
        ZPFolderNode *current = pending.back();
        pending.pop_back();
        sortChildren(*current);
        for (const NodePointer &child : current->children) {
            if (!child->children.empty())
                pending.push_back(child.get());
        }
    }
}

void ZPNameOrder::sortChildren(ZPFolderNode &node) const
{
    if (node.children.size() < 2)
        return;
    if (node.children.size() >= kMinimumSiblingsForSortKeys) {
        sortChildrenByKeys(node);
        return;
    }
    std::sort(node.children.begin(), node.children.end(), [this](const NodePointer &left, const NodePointer &right) {
        if (left->isDirectory != right->isDirectory)
            return left->isDirectory;
        return compareNames(left->name, right->name) < 0;
    });
}

void ZPNameOrder::sortChildrenByKeys(ZPFolderNode &node) const
{
    struct Keyed {
        QCollatorSortKey key;
        NodePointer node;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(node.children.size());
    for (NodePointer &child : node.children)
        keyed.push_back({m_collator.sortKey(child->name), std::move(child)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &left, const Keyed &right) {
        if (left.node->isDirectory != right.node->isDirectory)
            return left.node->isDirectory;
        const int order = left.key.compare(right.key);
        if (order != 0)
            return order < 0;
        return left.node->name < right.node->name;
    });
    for (std::size_t index = 0; index < keyed.size(); ++index)
        node.children[index] = std::move(keyed[index].node);
}
