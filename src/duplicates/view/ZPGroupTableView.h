#pragma once

#include <QListView>

// The group list: several rows may be selected, a click on a selected row
// follows ZPGroupClickRule, and a click on a row's check box toggles the
// check box without touching the selection.
class ZPGroupTableView : public QListView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 56;

    explicit ZPGroupTableView(QWidget *parent = nullptr);

    // Where a row draws its check box.
    static QRect checkBoxRect(const QRect &rowRect);
    QList<int> selectedRowNumbers() const;

    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }

Q_SIGNALS:
    void checkBoxClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
