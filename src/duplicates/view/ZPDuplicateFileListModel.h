#pragma once

#include <QAbstractListModel>

class ZPDuplicateFinderState;

// The rows of the file list: the files of one group, in the group's order.
class ZPDuplicateFileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        DetailRole = Qt::UserRole + 1,  // size and modification date
        KeepRole,                       // true for a copy to keep
    };

    explicit ZPDuplicateFileListModel(const ZPDuplicateFinderState *state, QObject *parent = nullptr);

    // The group whose files are listed; -1 for none.
    void showGroup(qsizetype groupIndex);
    qsizetype groupIndex() const { return m_groupIndex; }
    // After keep marks changed.
    void refreshRows();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display and tooltip: the full path.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const ZPDuplicateFinderState *m_state;
    qsizetype m_groupIndex = -1;
};
