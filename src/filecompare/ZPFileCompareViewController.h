#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class ZPEmptyStateView;
class ZPPathBarView;

// The File Compare section: a path bar per side and, until two files are
// chosen, the empty state that offers a chooser.
class ZPFileCompareViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ZPFileCompareViewController(QWidget *parent = nullptr);

    void compareLeftURL(const QUrl &left, const QUrl &right);
    void presentEmptyState();
    void chooseBoth();

    QUrl leftURL() const { return m_left; }
    QUrl rightURL() const { return m_right; }
    bool isShowingEmptyState() const;
    ZPPathBarView *leftPathBar() const { return m_leftBar; }
    ZPPathBarView *rightPathBar() const { return m_rightBar; }
    ZPEmptyStateView *emptyState() const { return m_emptyState; }

    std::function<void(const QString &)> titleHandler;
    std::function<void()> startOverHandler;

private:
    void pickSide(bool left);
    void showTitle(const QString &title);

    QUrl m_left;
    QUrl m_right;
    ZPPathBarView *m_leftBar;
    ZPPathBarView *m_rightBar;
    ZPEmptyStateView *m_emptyState;
};
