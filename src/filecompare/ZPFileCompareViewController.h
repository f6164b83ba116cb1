#pragma once

#include "ui/ZPSectionController.h"

#include <QUrl>

#include <functional>

// The File Compare section: a path bar per side and, until two files are
// chosen, the empty state that offers a chooser.
class ZPFileCompareViewController : public ZPSectionController
{
    Q_OBJECT

public:
    explicit ZPFileCompareViewController(QWidget *parent = nullptr);

    void compareLeftURL(const QUrl &left, const QUrl &right);
    void presentEmptyState();
    void chooseBoth();

    QUrl leftURL() const { return m_left; }
    QUrl rightURL() const { return m_right; }

    std::function<void()> startOverHandler;

protected:
    void chooseFromEmptyState() override { chooseBoth(); }

private:
    void pickSide(bool left);

    QUrl m_left;
    QUrl m_right;
};
