#pragma once

#include <QTableView>

class ZPFolderRowDelegate;
class ZPFolderRowModel;

// The two-sided folder list: fixed-height rows without header or grid,
// several rows selectable, the two name columns sharing the width that the
// fixed columns leave.
class ZPFolderTableView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int kMinimumNameWidth = 120;

    explicit ZPFolderTableView(ZPFolderRowModel *model, QWidget *parent = nullptr);

    ZPFolderRowModel *rowModel() const { return m_model; }
    // Each name column's width for a table of that width.
    static int nameColumnWidth(int tableWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void balanceTableColumns();

    ZPFolderRowModel *m_model;
    ZPFolderRowDelegate *m_delegate;
    int m_lastTableWidth = -1;
};
