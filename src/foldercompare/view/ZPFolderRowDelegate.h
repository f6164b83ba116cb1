#pragma once

#include "foldercompare/ZPFolderStatus.h"

#include <QPixmap>
#include <QStyledItemDelegate>

class ZPFolderRowModel;
struct ZPFolderNode;

// Paints the folder table's cells: the row's status colour behind every
// cell, the status dot, the indented names with the folder icon, the sizes.
class ZPFolderRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 34;

    ZPFolderRowDelegate(const ZPFolderRowModel *model, QObject *parent = nullptr);

    static QColor rowColorForStatus(ZPFolderStatus status);
    static QColor dotColorForStatus(ZPFolderStatus status);
    // The name cell's indent for a row at this depth.
    static int indentForDepth(int depth) { return 4 + 14 * depth; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintDot(QPainter *painter, const QRect &cell, ZPFolderStatus status) const;
    void paintName(QPainter *painter, const QRect &cell, const ZPFolderNode &node, int depth, bool left) const;
    void paintSize(QPainter *painter, const QRect &cell, const ZPFolderNode &node, bool left) const;
    const QPixmap &folderGlyph() const;

    const ZPFolderRowModel *m_model;
    mutable QPixmap m_folderGlyph;
};
