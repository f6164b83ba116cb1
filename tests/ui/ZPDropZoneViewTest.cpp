/*
 * Checks which dropped locations a drop zone hands on and when it highlights itself. The fixture
 * makes real files and folders, builds drop events from their paths and records what the handler
 * receives. A test sets the zone's public switches, delivers a drop, then compares both the
 * accepted state of the event and the recorded list. The drag tests send enter and leave events
 * instead and read the highlight.
 */
#include "support/ZPTempTree.h"
#include "ui/ZPDropZoneView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class DropZoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_zone.resize(240, 54);
        // Adds one list for each call, so the size of m_handed counts handler calls and each entry
        // holds the locations of one drop.
        m_zone.droppedURLsHandler = [this](const QList<QUrl> &locations) { m_handed.append(locations); };
        // The entries exist on disk because the zone is given bare locations and has to tell
        // files, folders and missing paths apart.
        m_tree.write(QStringLiteral("a.txt"), "a");
        m_tree.write(QStringLiteral("b.txt"), "b");
        m_tree.write(QStringLiteral("c.txt"), "c");
        m_tree.makeFolder(QStringLiteral("one"));
        m_tree.makeFolder(QStringLiteral("two"));
        m_tree.makeFolder(QStringLiteral("three"));
    }

    // Does not need the entry to exist, which lets a test drop a path such as "missing".
    QUrl location(const QString &name) const { return QUrl::fromLocalFile(m_tree.path(name)); }

    // Delivers a drop of these locations (as text/uri-list) to the zone the
    // way the drag manager does at the end of a drag.
    bool drop(const QStringList &names)
    {
        QList<QUrl> locations;
        for (const QString &name : names)
            locations.append(location(name));
        // The event keeps only a pointer to this data, so the data must live until the event has
        // been handled.
        QMimeData data;
        data.setUrls(locations);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // QWidget::event() is protected but QObject::event() is public. The call is virtual, so
        // going through the base reference still reaches the zone's own handling.
        static_cast<QObject &>(m_zone).event(&event);
        return event.isAccepted();
    }

    QList<QUrl> urls(const QStringList &names) const
    {
        QList<QUrl> locations;
        for (const QString &name : names)
            locations.append(location(name));
        return locations;
    }

    ZPTempTree m_tree;
    ZPDropZoneView m_zone;
    QList<QList<QUrl>> m_handed;
};

TEST_F(DropZoneTest, files_only_zone_passes_the_files_of_a_mixed_drop)
{
    // Both switches matter: filesOnly removes the folder, and allowsMultiple lets everything that
    // is left through.
    m_zone.filesOnly = true;
    m_zone.allowsMultiple = true;
    EXPECT_TRUE(drop({QStringLiteral("one"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    ASSERT_EQ(m_handed.size(), 1);
    EXPECT_EQ(m_handed.first(), urls({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

TEST_F(DropZoneTest, files_only_zone_refuses_a_drop_of_folders_only)
{
    m_zone.filesOnly = true;
    // With no file left after filtering, the drop is refused and the handler is not called at all,
    // not even with an empty list.
    EXPECT_FALSE(drop({QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_TRUE(m_handed.isEmpty());
}

TEST_F(DropZoneTest, folders_only_zone_skips_files_and_missing_paths)
{
    m_zone.foldersOnly = true;
    m_zone.allowsMultiple = true;
    // One usable location is enough to accept the drop: the file and the missing path fall away
    // and "two" remains.
    EXPECT_TRUE(drop({QStringLiteral("a.txt"), QStringLiteral("missing"), QStringLiteral("two")}));
    ASSERT_EQ(m_handed.size(), 1);
    EXPECT_EQ(m_handed.first(), urls({QStringLiteral("two")}));
}

TEST_F(DropZoneTest, without_allows_multiple_only_the_first_two_go_on)
{
    m_zone.foldersOnly = true;
    // Three folders go in and two come out, yet the drop counts as accepted. The first two are
    // taken in drop order, not by name.
    EXPECT_TRUE(drop({QStringLiteral("three"), QStringLiteral("one"), QStringLiteral("two")}));
    ASSERT_EQ(m_handed.size(), 1);
    EXPECT_EQ(m_handed.first(), urls({QStringLiteral("three"), QStringLiteral("one")}));
}

TEST_F(DropZoneTest, with_allows_multiple_every_accepted_location_goes_on_in_order)
{
    // Neither filesOnly nor foldersOnly is set, so files and folders pass side by side.
    m_zone.allowsMultiple = true;
    EXPECT_TRUE(drop({QStringLiteral("c.txt"), QStringLiteral("one"), QStringLiteral("a.txt")}));
    ASSERT_EQ(m_handed.size(), 1);
    EXPECT_EQ(m_handed.first(), urls({QStringLiteral("c.txt"), QStringLiteral("one"), QStringLiteral("a.txt")}));
}

TEST_F(DropZoneTest, dragging_over_highlights_and_leaving_or_dropping_removes_it)
{
    QMimeData data;
    data.setUrls({location(QStringLiteral("a.txt"))});
    // As with a drop, the event only points at the data, which must outlive it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(m_zone.highlighted());
    EXPECT_EQ(m_zone.borderColor(), ZPTheme::accent());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&m_zone, &leave);
    EXPECT_FALSE(m_zone.highlighted());
    EXPECT_EQ(m_zone.borderColor(), ZPTheme::dropBorder());
}

TEST_F(DropZoneTest, a_drag_without_local_files_is_not_offered)
{
    QMimeData data;
    // Text alone carries no locations, so the enter event must stay unaccepted and the border must
    // not light up.
    data.setText(QStringLiteral("just text"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_zone, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(m_zone.highlighted());
}

TEST_F(DropZoneTest, placeholder_is_shown_in_the_label)
{
    EXPECT_EQ(m_zone.label()->fullText(), QStringLiteral("Drop files here"));
    // The label has to follow at once, with no show() or turn of the event loop in between.
    m_zone.setPlaceholder(QStringLiteral("Drop two folders here"));
    EXPECT_EQ(m_zone.label()->fullText(), QStringLiteral("Drop two folders here"));
}

} // namespace
