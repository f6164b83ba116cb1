#pragma once

#include "ui/ZPSectionController.h"

#include <QUrl>

#include <functional>

// The Folder Compare section: a path bar per side and, until two folders
// are chosen, the empty state that offers a chooser.
class ZPFolderCompareViewController : public ZPSectionController
{
    Q_OBJECT

public:
    explicit ZPFolderCompareViewController(QWidget *parent = nullptr);

    void compareLeftURL(const QUrl &left, const QUrl &right);
    void presentEmptyState();
    void chooseBoth();

    QUrl leftURL() const { return m_left; }
    QUrl rightURL() const { return m_right; }

    std::function<void(const QUrl &, const QUrl &)> openFileCompareHandler;

protected:
    void chooseFromEmptyState() override { chooseBoth(); }

private:
    QUrl m_left;
    QUrl m_right;
};
