#pragma once

#include <QList>
#include <QUrl>

class QWidget;

// The modal chooser for files or folders. It is Qt's own dialog, so it takes
// the application's dark palette and can select several folders at once.
class ZPOpenPanel
{
public:
    ZPOpenPanel() = delete;

    // The chosen locations in the dialog's order; empty when cancelled.
    static QList<QUrl> chooseURLs(QWidget *parent, bool canChooseFiles, bool canChooseFolders, bool multiple);
};
