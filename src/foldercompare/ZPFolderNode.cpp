#include "foldercompare/ZPFolderNode.h"

ZPFolderNode *ZPFolderNode::appendChild(std::unique_ptr<ZPFolderNode> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}
