// The Qt Gui part of zephyne-cli, built as a module of its own and opened
// the first time a run writes a PDF report or reads an image's facts
// (ZPCliGuiLibrary): Qt Gui with its fonts, D-Bus and image libraries are
// some thirty shared objects that the other runs never need. Each entry
// point runs the engine's own operation.
#include "cli/ZPCliGuiApplication.h"
#include "extract/ZPMediaMetadata.h"
#include "foldercompare/ZPFolderReportWriter.h"
#include "textdiff/ZPDiffEngine.h"

extern "C" Q_DECL_EXPORT void zephyneCliGuiEnsureApplication()
{
    ZPCliGuiApplication::ensure();
}

extern "C" Q_DECL_EXPORT bool zephyneCliGuiExportDiffResult(const ZPDiffResult *result, const QString *leftPath,
                                                            const QString *rightPath, const QUrl *destination,
                                                            QString *error)
{
    return ZPDiffEngine::exportResult(result, *leftPath, *rightPath, *destination, error);
}

extern "C" Q_DECL_EXPORT bool zephyneCliGuiWriteFolderReport(const ZPFolderCompareResult *result,
                                                             const QString *leftPath, const QString *rightPath,
                                                             const QList<const ZPFolderNode *> *rows,
                                                             const QString *filePath, ZPFolderError *error)
{
    return ZPFolderReportWriter(*result, *leftPath, *rightPath).write(*rows, *filePath, error);
}

extern "C" Q_DECL_EXPORT void zephyneCliGuiAddImageIO(const QUrl *url, ZPMediaMetadata::Map *map)
{
    ZPMediaMetadata::addImageIOForURL(*url, *map);
}
