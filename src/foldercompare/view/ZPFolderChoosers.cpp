/*
 * Builds and runs the Qt file dialogs for picking the merge folder and the PDF destination. Both
 * calls block until the dialog closes and turn the first selected path into a local file URL.
 */
#include "foldercompare/view/ZPFolderChoosers.h"

#include <QDir>
#include <QFileDialog>

QUrl ZPFolderChoosers::chooseMergeLocation(QWidget *parent, const QString &startFolder)
{
    QFileDialog dialog(parent, QStringLiteral("Choose a location to store the new merged folder."), startFolder);
    // Qt wants this option set before the dialog's other properties.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QUrl::fromLocalFile(dialog.selectedFiles().constFirst());
}

QUrl ZPFolderChoosers::choosePDFDestination(QWidget *parent, const QString &startFolder, const QString &fileName)
{
    QFileDialog dialog(parent, QStringLiteral("Export the current folder compare result to a PDF file."),
                       QDir(startFolder).filePath(fileName));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The chosen name need not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // Added to a name typed without a suffix: "report" comes back as "report.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QUrl::fromLocalFile(dialog.selectedFiles().constFirst());
}
