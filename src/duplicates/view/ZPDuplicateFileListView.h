#pragma once

#include <QListView>

// The file list of the selected group: one row selected at a time, a keep
// button at the start of each row, "Show in Folder" on its context menu.
// A double-click asks to open the file (doubleClicked).
class ZPDuplicateFileListView : public QListView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 36;

    explicit ZPDuplicateFileListView(QWidget *parent = nullptr);

    // Where a row draws its keep button.
    static QRect keepButtonRect(const QRect &rowRect);

    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }

Q_SIGNALS:
    void keepButtonClicked(int row);
    void showInFolderRequested(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
