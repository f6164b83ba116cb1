// zephyne-cli links the engine core, which leaves out the operations that
// need Qt Gui. They are defined here instead, each handing its work to the
// same operation in the Qt Gui module, which is opened on first use
// (ZPCliGuiLibrary). The desktop program links the operations themselves.
#include "cli/ZPCliGuiApplication.h"
#include "cli/ZPCliGuiLibrary.h"
#include "cli/ZPCliOutput.h"
#include "extract/ZPMediaMetadata.h"
#include "foldercompare/ZPFolderReportWriter.h"
#include "textdiff/ZPDiffEngine.h"

void ZPCliGuiApplication::ensure()
{
    // A module that cannot be opened is reported by the report that follows.
    ZPCliGuiLibrary::ensureApplication(nullptr);
}

bool ZPDiffEngine::exportResult(const ZPDiffResult *result, const QString &leftPath, const QString &rightPath,
                                const QUrl &destination, QString *error)
{
    return ZPCliGuiLibrary::exportDiffResult(result, leftPath, rightPath, destination, error);
}

ZPFolderReportWriter::ZPFolderReportWriter(const ZPFolderCompareResult &result, const QString &leftPath,
                                           const QString &rightPath)
    : m_result(result), m_leftPath(leftPath), m_rightPath(rightPath)
{
}

bool ZPFolderReportWriter::write(const QList<const ZPFolderNode *> &rows, const QString &filePath,
                                 ZPFolderError *error)
{
    return ZPCliGuiLibrary::writeFolderReport(m_result, m_leftPath, m_rightPath, rows, filePath, error);
}

void ZPMediaMetadata::addImageIOForURL(const QUrl &url, Map &map)
{
    QString error;
    if (!ZPCliGuiLibrary::addImageIO(url, map, &error))
        ZPCliOutput::reportError(QStringLiteral("%1: no image facts: %2").arg(url.toLocalFile(), error));
}
