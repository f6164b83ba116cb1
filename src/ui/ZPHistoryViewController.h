#pragma once

#include "store/ZPHistoryItem.h"

#include <QList>
#include <QWidget>

class QListWidget;
class QModelIndex;
class ZPButton;
class ZPLabel;

// The History section: one card per recorded run, newest first. A
// double-click (or Return) on a card re-runs it through the main window;
// "Clear History" empties the store.
class ZPHistoryViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ZPHistoryViewController(QWidget *parent = nullptr);

    static QString kindLabel(qint64 kind);
    static QString titleLine(const ZPHistoryItem &item);
    static QString subtitleLine(const ZPHistoryItem &item);

    void reload();
    void clear();
    // Re-runs the entry of this row; nothing for a row that does not exist.
    void openItem(int row);

    QList<ZPHistoryItem> items() const { return m_items; }
    QListWidget *tableView() const { return m_table; }
    ZPButton *clearButton() const { return m_clearButton; }
    ZPLabel *heading() const { return m_heading; }
    // Shown in place of the table while the history is empty.
    ZPLabel *emptyStateLabel() const { return m_emptyState; }

Q_SIGNALS:
    void didSelectItem(const ZPHistoryItem &item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<ZPHistoryItem> m_items;
    QListWidget *m_table;
    ZPButton *m_clearButton;
    ZPLabel *m_heading;
    ZPLabel *m_emptyState;
};
