#pragma once

#include "foldercompare/view/ZPFolderVisibleRows.h"

#include <QAbstractTableModel>

#include <vector>

// The folder table's model: one row per visible node, the seven columns of
// the two-sided list. Texts are given for the display role; the delegate
// paints the rest from the row itself.
class ZPFolderRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        kDotColumn,
        kLeftNameColumn,
        kLeftSizeColumn,
        kGapColumn,
        kRightPadColumn,
        kRightNameColumn,
        kRightSizeColumn,
        kColumnCount,
    };
    // The status as a number, for every column.
    static constexpr int kStatusRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ZPFolderRow> rows);
    const std::vector<ZPFolderRow> &rows() const { return m_rows; }
    const ZPFolderRow &rowAt(int row) const { return m_rows.at(size_t(row)); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Whether the node has an entry on that side.
    static bool isPresent(const ZPFolderNode &node, bool left);
    // The name, or "Not present" for the side that lacks the node.
    static QString nameText(const ZPFolderNode &node, bool left);
    // The formatted size; empty for folders and for the side that lacks it.
    static QString sizeText(const ZPFolderNode &node, bool left);

private:
    QString cellText(const ZPFolderNode &node, int column) const;

    std::vector<ZPFolderRow> m_rows;
};
