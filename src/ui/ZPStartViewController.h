#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class ZPButton;
class ZPDropZoneView;

// The Start section: three cards (compare files, compare folders, find
// duplicates), each with a drop zone and a button that opens a chooser.
// Every location it receives is registered with the bookmark store before
// it is passed on.
class ZPStartViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ZPStartViewController(QWidget *parent = nullptr);

    void chooseFiles();
    void chooseFolders();
    void chooseDuplicates();

    QList<QUrl> pickURLsCanChooseFiles(bool canChooseFiles, bool canChooseFolders, bool multiple);
    static void remember(const QList<QUrl> &locations);
    // A drop anywhere else on the page: only files compare the files, only
    // folders compare the folders; a mix is refused. False when refused.
    bool performPageDrop(const QList<QUrl> &locations);

    ZPDropZoneView *filesDropZone() const { return m_filesDropZone; }
    ZPDropZoneView *foldersDropZone() const { return m_foldersDropZone; }
    ZPDropZoneView *duplicatesDropZone() const { return m_duplicatesDropZone; }

Q_SIGNALS:
    void didChooseFiles(const QList<QUrl> &locations);
    void didChooseFolders(const QList<QUrl> &locations);
    void didChooseDuplicateFolders(const QList<QUrl> &locations);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct CardContent
    {
        QString symbolName;
        QColor iconColor;
        QString title;
        QString body;
        QString dropText;
        QString buttonTitle;
        bool filesOnly;
        void (ZPStartViewController::*choose)();
        void (ZPStartViewController::*chosen)(const QList<QUrl> &);
    };

    QWidget *makeCard(const CardContent &content, ZPDropZoneView **dropZone);
    static QWidget *makeBadge(const CardContent &content, QWidget *parent);

    ZPDropZoneView *m_filesDropZone = nullptr;
    ZPDropZoneView *m_foldersDropZone = nullptr;
    ZPDropZoneView *m_duplicatesDropZone = nullptr;
};
