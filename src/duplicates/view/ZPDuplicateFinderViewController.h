#pragma once

#include "ui/ZPSectionController.h"

#include <QList>
#include <QUrl>

class ZPLabel;

// The Duplicate Finder section: the chosen folders and, until there are
// some, the empty state that offers a chooser.
class ZPDuplicateFinderViewController : public ZPSectionController
{
    Q_OBJECT

public:
    explicit ZPDuplicateFinderViewController(QWidget *parent = nullptr);

    void scanURLs(const QList<QUrl> &folders);
    void presentEmptyState();
    void changeFolders();

    QList<QUrl> folders() const { return m_folders; }
    ZPLabel *pathLabel() const { return m_pathLabel; }

protected:
    void chooseFromEmptyState() override { changeFolders(); }

private:
    QList<QUrl> m_folders;
    ZPLabel *m_pathLabel;
};
