#pragma once

#include <QWidget>

#include <functional>

class QStackedLayout;
class QVBoxLayout;
class ZPEmptyStateView;
class ZPPathBarView;

// What the File Compare, Folder Compare and Duplicate Finder sections share:
// the page with its margins, the empty state that offers a chooser and
// switches with the section's content, the title handler, and for the two
// comparisons a path bar per side.
class ZPSectionController : public QWidget
{
    Q_OBJECT

public:
    bool isShowingEmptyState() const;
    ZPEmptyStateView *emptyState() const { return m_emptyState; }
    ZPPathBarView *leftPathBar() const { return m_leftBar; }
    ZPPathBarView *rightPathBar() const { return m_rightBar; }

    std::function<void(const QString &)> titleHandler;

protected:
    ZPSectionController(const QString &sectionTitle, const QString &emptyText, const QString &chooseTitle,
                        QWidget *parent);

    // The page's layout, above the content area: path bars, labels, toolbars.
    QVBoxLayout *headerLayout() const { return m_header; }
    // Where the section puts what it shows once it has something to show.
    QWidget *contentArea() const { return m_content; }
    // Adds a path bar per side to the header; each bar's chooser calls
    // choose(left).
    void addPathBarPair(std::function<void(bool left)> choose);
    void setPathTexts(const QString &left, const QString &right);

    void showEmptyState();
    void showContent();
    void showTitle(const QString &title) const;
    void showSectionTitle() const { showTitle(m_sectionTitle); }

    // Runs when the empty state's button is pressed.
    virtual void chooseFromEmptyState() = 0;

private:
    QString m_sectionTitle;
    QVBoxLayout *m_header;
    QStackedLayout *m_stack;
    ZPEmptyStateView *m_emptyState;
    QWidget *m_content;
    ZPPathBarView *m_leftBar = nullptr;
    ZPPathBarView *m_rightBar = nullptr;
};
