#pragma once

#include "foldercompare/ZPFolderStatus.h"

#include <QString>

#include <memory>
#include <vector>

// One path of a compared pair of folder trees. A node owns its children; its
// parent is a plain back reference, null only for the root. A node keeps its
// name alone: its relative path and its paths on either side are its
// parent's joined with the name, made when asked for. Only what cannot be
// made that way is kept (see Places), so a node costs one small allocation
// besides its name.
struct ZPFolderNode {
    bool isDirectory = false;
    bool expanded = true;
    // A side of this folder could not be read: what lies below it is not
    // compared, and the folder is Different when it is on both sides.
    bool unreadable = false;
    bool isOnLeft = false;
    bool isOnRight = false;
    ZPFolderStatus status = ZPFolderStatus::Identical;
    QString name;  // left spelling preferred; for the root, the left folder's name
    quint64 leftSize = 0;
    quint64 rightSize = 0;
    std::vector<std::unique_ptr<ZPFolderNode>> children;
    ZPFolderNode *parent = nullptr;

    // Takes ownership of the child, sets its parent and returns it.
    ZPFolderNode *appendChild(std::unique_ptr<ZPFolderNode> child);

    // "" for the root.
    QString relativePath() const;
    // The absolute path on the left; empty when absent there. For a
    // followed symbolic link (and what lies below one) it is the target.
    QString leftPath() const { return isOnLeft ? leftLocation() : QString(); }
    QString rightPath() const { return isOnRight ? rightLocation() : QString(); }
    // The entries as reached inside the chosen folders (see ZPPathRecord);
    // equal to leftPath and rightPath unless symbolic links were followed.
    QString leftEntryPath() const { return isOnLeft ? leftEntryLocation() : QString(); }
    QString rightEntryPath() const { return isOnRight ? rightEntryLocation() : QString(); }
    // The name on the right, which may differ from `name` in letter case.
    QString rightName() const;

    // Paths that do not follow from the parent's: an empty path leaves the
    // side absent. Setting a path sets the entry path to it as well.
    void setLeftPath(const QString &path);
    void setRightPath(const QString &path);
    void setLeftEntryPath(const QString &path);
    void setRightEntryPath(const QString &path);
    void setRightName(const QString &rightName);

    // Where the node is or would be on each side, present or not: the
    // parent's place joined with the name.
    QString leftLocation() const;
    QString rightLocation() const;
    QString leftEntryLocation() const;
    QString rightEntryLocation() const;

    // What a node keeps beyond its name: the root's folders, a followed
    // link's target, a right spelling that differs from the left one.
    struct Places {
        QString leftPath;
        QString rightPath;
        QString leftEntryPath;
        QString rightEntryPath;
        QString rightName;
    };
    const Places *places() const { return m_places.get(); }

private:
    Places &ownPlaces();

    std::unique_ptr<Places> m_places;
};
