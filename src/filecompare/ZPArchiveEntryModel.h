#pragma once

#include "extract/ZPArchiveEntry.h"
#include "filecompare/ZPArchivePairMarking.h"

#include <QAbstractTableModel>

// The entries of one archive as a two-column table (name, size), each row
// with its mark against the other archive of the pair.
class ZPArchiveEntryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, SizeColumn };
    // The row's ZPEntryMark, as an int.
    static constexpr int MarkRole = Qt::UserRole + 1;

    explicit ZPArchiveEntryModel(QObject *parent = nullptr);

    // marks is empty (nothing marked) or holds one mark per entry.
    void setEntries(QList<ZPArchiveEntry> entries, QList<ZPEntryMark> marks);
    const QList<ZPArchiveEntry> &entries() const { return m_entries; }
    ZPEntryMark markAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ZPArchiveEntry> m_entries;
    QList<ZPEntryMark> m_marks;
};
