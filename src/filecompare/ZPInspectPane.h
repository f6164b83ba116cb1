#pragma once

#include "filecompare/ZPArchivePairMarking.h"
#include "filecompare/ZPInspectSide.h"
#include "ui/ZPBoxView.h"

class QScrollArea;
class QTableView;
class QVBoxLayout;
class ZPArchiveEntryDelegate;
class ZPArchiveEntryModel;
class ZPAttributeRowView;
class ZPLabel;

// One side of the inspect mode: a card with a title and either the entry
// table of an archive or the list of the file's attribute rows.
class ZPInspectPane : public ZPBoxView
{
    Q_OBJECT

public:
    explicit ZPInspectPane(bool isLeft, QWidget *parent = nullptr);

    // A title over an empty attribute list, while the side is being read.
    void showReading(const QString &title);
    // The entry table with its marks (empty: nothing marked).
    void showEntries(const QString &title, QList<ZPArchiveEntry> entries, QList<ZPEntryMark> marks);
    // The attribute list; differing holds one flag per row (empty: none tinted).
    void showAttributes(const QString &title, const QList<ZPFileAttributeRow> &rows, const QList<bool> &differing);

    QString title() const;
    bool isShowingTable() const;
    QTableView *table() const { return m_table; }
    ZPArchiveEntryModel *model() const { return m_model; }
    QList<ZPAttributeRowView *> attributeRowViews() const { return m_rowViews; }

private:
    void clearAttributeRows();

    ZPLabel *m_title;
    QTableView *m_table;
    ZPArchiveEntryModel *m_model;
    ZPArchiveEntryDelegate *m_delegate;
    QScrollArea *m_attributeScroll;
    QVBoxLayout *m_attributeStack;
    QList<ZPAttributeRowView *> m_rowViews;
};
