#pragma once

#include "foldercompare/ZPFolderCompareResult.h"
#include "foldercompare/ZPFolderListing.h"

#include <vector>

// Builds the tree of a comparison from the listings of its two sides, folder
// by folder: the entries of two matched folders match by name ignoring
// letter case; names that differ only in case within one folder pair by
// exact spelling first, then in order of spelling. Names move from the
// listings into the tree, which leaves the listings without them.
//
// An entry of one side below a folder the other side could not read is left
// out: nothing can be said about it, least of all that it is one-sided. A
// folder one side could not read is marked, so that it rolls up as
// Different rather than as an empty match. A one-sided entry of the right
// below a folder spelled differently on the two sides goes to a second node
// spelled as on the right, as it is found there.
class ZPFolderMatcher
{
public:
    ZPFolderMatcher(ZPFolderListing &left, ZPFolderListing &right, ZPFolderCompareResult &result);

    // Places every entry of the two listings below the result's root, and
    // counts the files.
    void match();

private:
    static constexpr quint32 kAbsent = quint32(-1);

    struct Below {
        // An unreadable folder of that side lies above: the other side's
        // one-sided entries are left out.
        bool leftHides = false;
        bool rightHides = false;
        // The folder is spelled differently on the right.
        bool rightRespelled = false;
    };

    void matchFolders(quint32 left, quint32 right, ZPFolderNode &node, Below below);
    void matchEntries(quint32 left, quint32 right, ZPFolderNode &node, Below below);
    bool placeSameNamesInSameOrder(const ZPListedEntry &leftFolder, const ZPListedEntry &rightFolder,
                                   ZPFolderNode &node, Below below);
    void matchCaseGroup(std::vector<quint32> lefts, std::vector<quint32> rights, ZPFolderNode &node, Below below);
    void placeOneSided(const ZPListedEntry &folder, bool isLeft, ZPFolderNode &node, Below below);
    void place(quint32 left, quint32 right, ZPFolderNode &node, Below below);
    ZPFolderNode &addNode(quint32 left, quint32 right, ZPFolderNode &parent);
    ZPFolderNode &rightSpelledFolder(const ZPFolderNode &node);
    void count(const ZPFolderNode &node);

    ZPFolderListing &m_left;
    ZPFolderListing &m_right;
    ZPFolderCompareResult &m_result;
};
