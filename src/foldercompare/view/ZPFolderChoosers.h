#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// The modal choosers of the Folder Compare section. Each returns an empty
// URL when cancelled.
class ZPFolderChoosers
{
public:
    ZPFolderChoosers() = delete;

    // One folder that will receive the merged folder; new folders may be
    // made in the chooser.
    static QUrl chooseMergeLocation(QWidget *parent, const QString &startFolder);
    // Where to save the PDF report, proposing `fileName` in `startFolder`.
    static QUrl choosePDFDestination(QWidget *parent, const QString &startFolder, const QString &fileName);
};
