#pragma once

#include "extract/ZPMediaMetadata.h"

#include <QList>
#include <QString>
#include <QUrl>

struct ZPDiffResult;
struct ZPFolderCompareResult;
struct ZPFolderError;
struct ZPFolderNode;

// The Qt Gui module of zephyne-cli (libzephyne_cligui.so), opened the first
// time a run writes a PDF report or reads an image's facts: beside the
// program in a build, in the installation's library folder (zephyne/) once
// installed. Every other run starts with Qt Core only. An operation that
// cannot reach the module says so in *error: the module's path and the reason.
class ZPCliGuiLibrary
{
public:
    ZPCliGuiLibrary() = delete;

    // Makes the offscreen application that text layout and PDF writing need.
    static bool ensureApplication(QString *error);
    static bool exportDiffResult(const ZPDiffResult *result, const QString &leftPath, const QString &rightPath,
                                 const QUrl &destination, QString *error);
    static bool writeFolderReport(const ZPFolderCompareResult &result, const QString &leftPath,
                                  const QString &rightPath, const QList<const ZPFolderNode *> &rows,
                                  const QString &filePath, ZPFolderError *error);
    static bool addImageIO(const QUrl &url, ZPMediaMetadata::Map &map, QString *error);
};
