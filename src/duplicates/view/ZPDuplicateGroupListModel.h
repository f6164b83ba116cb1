#pragma once

#include <QAbstractListModel>

class ZPDuplicateFinderState;

// The rows of the group list: one per visible group of the finder's state.
class ZPDuplicateGroupListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        DetailRole = Qt::UserRole + 1,  // "1 each · 2 copies · keep 1 · remove 1"
        SizeRole,                       // the bytes of every copy
        GroupIndexRole,                 // the group's index in allGroups()
    };

    explicit ZPDuplicateGroupListModel(const ZPDuplicateFinderState *state, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display: the group's name; check state: checked while it has copies to remove.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // After the visible groups changed.
    void reload();
    // After keep marks changed: the same rows, new texts.
    void refreshRows();

private:
    const ZPDuplicateFinderState *m_state;
};
