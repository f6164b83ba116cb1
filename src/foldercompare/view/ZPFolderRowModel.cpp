/*
 * Serves a prepared list of rows as a flat table and turns a node into the texts of its left and
 * right side. Display texts go through one column switch into static helpers that the delegate
 * also calls, so both agree.
 */
#include "foldercompare/view/ZPFolderRowModel.h"

#include "ui/ZPTheme.h"

void ZPFolderRowModel::setRows(std::vector<ZPFolderRow> rows)
{
    // Replacing the rows is a full reset, so attached views drop their selection and current
    // index. The rows hold plain pointers, so the tree must outlive them here.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ZPFolderRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ZPFolderRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ZPFolderRowModel::data(const QModelIndex &index, int role) const
{
    // Checked before rowAt(), which would throw on a row past the end.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ZPFolderNode &node = *rowAt(index.row()).node;
    if (role == Qt::DisplayRole)
        return cellText(node, index.column());
    if (role == kStatusRole)
        return qint64(node.status);
    return {};
}

QString ZPFolderRowModel::cellText(const ZPFolderNode &node, int column) const
{
    switch (column) {
    case kLeftNameColumn:
        return nameText(node, true);
    case kLeftSizeColumn:
        return sizeText(node, true);
    case kRightNameColumn:
        return nameText(node, false);
    case kRightSizeColumn:
        return sizeText(node, false);
    default:
        return {};
    }
}

bool ZPFolderRowModel::isPresent(const ZPFolderNode &node, bool left)
{
    // Only the status that names the opposite side means absent; Different and Identical count as
    // present on both.
    return node.status != (left ? ZPFolderStatus::RightOnly : ZPFolderStatus::LeftOnly);
}

QString ZPFolderRowModel::nameText(const ZPFolderNode &node, bool left)
{
    return isPresent(node, left) ? node.name : QStringLiteral("Not present");
}

QString ZPFolderRowModel::sizeText(const ZPFolderNode &node, bool left)
{
    if (node.isDirectory || !(left ? node.isOnLeft : node.isOnRight))
        return {};
    return ZPTheme::formatBytes(left ? node.leftSize : node.rightSize);
}
