/*
 * Runs a modal file dialog that starts in the home folder and returns the selected paths as local
 * file URLs. Folders without files gives a folder chooser; every other combination of the two
 * flags gives a chooser for existing files. The multiple flag widens the selection in both.
 */
#include "ui/ZPOpenPanel.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

QString panelTitle(bool canChooseFiles, bool multiple)
{
    if (canChooseFiles)
        return multiple ? QStringLiteral("Choose Files") : QStringLiteral("Choose a File");
    return multiple ? QStringLiteral("Choose Folders") : QStringLiteral("Choose a Folder");
}

// Qt's folder chooser selects one folder; its views accept a wider selection,
// and selectedFiles() then reports every selected folder.
void allowSeveralFolders(QFileDialog &dialog)
{
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>()) {
        // Finds the two file views by the object names Qt gives them; other views in the dialog,
        // such as the sidebar, keep their own selection mode.
        if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
}

} // namespace

QList<QUrl> ZPOpenPanel::chooseURLs(QWidget *parent, bool canChooseFiles, bool canChooseFolders, bool multiple)
{
    QFileDialog dialog(parent, panelTitle(canChooseFiles, multiple),
                       QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    // Has to come before allowSeveralFolders, which needs the child views of Qt's own dialog; a
    // native one has none to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Keeps the user from renaming, deleting or creating anything from within the chooser.
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (canChooseFolders && !canChooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (multiple)
            allowSeveralFolders(dialog);
    } else {
        dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QList<QUrl> locations;
    for (const QString &path : dialog.selectedFiles())
        locations.append(QUrl::fromLocalFile(path));
    return locations;
}
