#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class ZPEmptyStateView;
class ZPPathBarView;

// The Folder Compare section: a path bar per side and, until two folders
// are chosen, the empty state that offers a chooser.
class ZPFolderCompareViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ZPFolderCompareViewController(QWidget *parent = nullptr);

    void compareLeftURL(const QUrl &left, const QUrl &right);
    void presentEmptyState();
    void chooseBoth();

    QUrl leftURL() const { return m_left; }
    QUrl rightURL() const { return m_right; }
    bool isShowingEmptyState() const;
    ZPEmptyStateView *emptyState() const { return m_emptyState; }

    std::function<void(const QString &)> titleHandler;
    std::function<void(const QUrl &, const QUrl &)> openFileCompareHandler;

private:
    void showTitle(const QString &title);

    QUrl m_left;
    QUrl m_right;
    ZPPathBarView *m_leftBar;
    ZPPathBarView *m_rightBar;
    ZPEmptyStateView *m_emptyState;
};
