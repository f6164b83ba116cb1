#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class ZPEmptyStateView;
class ZPLabel;

// The Duplicate Finder section: the chosen folders and, until there are
// some, the empty state that offers a chooser.
class ZPDuplicateFinderViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ZPDuplicateFinderViewController(QWidget *parent = nullptr);

    void scanURLs(const QList<QUrl> &folders);
    void presentEmptyState();
    void changeFolders();

    QList<QUrl> folders() const { return m_folders; }
    bool isShowingEmptyState() const;
    ZPLabel *pathLabel() const { return m_pathLabel; }
    ZPEmptyStateView *emptyState() const { return m_emptyState; }

    std::function<void(const QString &)> titleHandler;

private:
    QList<QUrl> m_folders;
    ZPLabel *m_pathLabel;
    ZPEmptyStateView *m_emptyState;
};
