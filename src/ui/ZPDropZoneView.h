#pragma once

#include "ui/ZPBoxView.h"

#include <QList>
#include <QUrl>

#include <functional>

class ZPLabel;

// A box that accepts files and folders dragged from a file manager. It can
// be limited to files or to folders; without allowsMultiple it passes on at
// most two of the dropped locations.
class ZPDropZoneView : public ZPBoxView
{
    Q_OBJECT

public:
    explicit ZPDropZoneView(QWidget *parent = nullptr);

    void setPlaceholder(const QString &placeholder);
    QString placeholder() const { return m_placeholder; }
    void setHighlightedState(bool highlighted);
    bool highlighted() const { return m_highlighted; }

    bool filesOnly = false;
    bool foldersOnly = false;
    bool allowsMultiple = false;
    qint64 identifierTag = 0;
    std::function<void(const QList<QUrl> &)> droppedURLsHandler;

    // Filters the dropped locations by the zone's rules and hands the accepted
    // ones to droppedURLsHandler; false when none was accepted.
    bool performDragOperation(const QList<QUrl> &locations);

    ZPLabel *label() const { return m_label; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool accepts(const QUrl &location) const;

    QString m_placeholder;
    bool m_highlighted = false;
    ZPLabel *m_label;
};
