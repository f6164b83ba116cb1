#pragma once

#include "foldercompare/ZPFolderNode.h"

#include <QString>

#include <memory>
#include <vector>

// Which statuses the folder table lists.
enum class ZPFolderFilter : qint64 {
    All = 0,
    Different = 1,
    LeftOnly = 2,
    RightOnly = 3,
};

// One row of the folder table: a node and the number of its ancestors
// between it and the root (0 for a child of the root).
struct ZPFolderRow {
    ZPFolderNode *node = nullptr;
    int depth = 0;

    bool operator==(const ZPFolderRow &) const = default;
};

// The rows a compared tree shows for a filter, a search text and the
// folders' expanded flags. The tree is flattened once, in display order, with
// each name lower-cased, so a rebuild is two linear passes and never walks a
// folder's subtree again for each of its ancestors. Holds no widget.
class ZPFolderVisibleRows
{
public:
    ZPFolderVisibleRows() = default;
    // Shares ownership of the tree; the rows point into it.
    explicit ZPFolderVisibleRows(std::shared_ptr<ZPFolderNode> root);

    // The rows in display order. A node is listed when it matches; a folder
    // that does not match is still listed under the filter All or when
    // something below it matches. Only listed, expanded folders show their
    // children. Reads the expanded flags as they are now.
    std::vector<ZPFolderRow> rows(ZPFolderFilter filter, const QString &searchText) const;

    // The name test (an expanded folder passes it whatever its name) and the
    // status test; `query` is the lower-cased search text.
    static bool nodeMatchesFilter(const ZPFolderNode &node, const QString &lowerName, ZPFolderFilter filter,
                                  const QString &query);

    qsizetype nodeCount() const { return qsizetype(m_entries.size()); }

private:
    struct Entry {
        ZPFolderNode *node;
        QString lowerName;
        qsizetype parent;      // index of the parent entry; -1 below the root
        qsizetype subtreeEnd;  // index just past the last descendant
        int depth;
    };

    void flatten(ZPFolderNode &root);
    std::vector<char> matchFlags(ZPFolderFilter filter, const QString &query) const;
    std::vector<char> holdsMatchFlags(const std::vector<char> &matches) const;

    std::shared_ptr<ZPFolderNode> m_root;
    std::vector<Entry> m_entries;  // every node but the root, each before its children
};
