#pragma once

#include <QList>
#include <QWidget>

class ZPSidebarItemView;

// The fixed sidebar on the left of the main window: the application's name,
// the four task rows at the top and History and Settings at the bottom.
class ZPSidebarViewController : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 220;

    explicit ZPSidebarViewController(QWidget *parent = nullptr);

    qint64 selectedSection() const { return m_selectedSection; }
    // Marks exactly the rows of this section as selected (none for a section
    // without a row).
    void setSelectedSection(qint64 section);
    // setSelectedSection, then tells the window.
    void selectSection(qint64 section);

    QList<ZPSidebarItemView *> itemViews() const;
    ZPSidebarItemView *itemForSection(qint64 section) const;

Q_SIGNALS:
    void didSelectSection(qint64 section);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item
    {
        ZPSidebarItemView *view;
        qint64 section;
    };

    ZPSidebarItemView *addItem(const QString &title, const QString &symbolName, qint64 section);
    void buildHeader();
    void layOutBottomItems();

    QList<Item> m_items;
    QList<ZPSidebarItemView *> m_bottomItems;
    QWidget *m_bottomLine = nullptr;
    qint64 m_selectedSection = 0;
};
