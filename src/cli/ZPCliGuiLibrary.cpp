/*
 * Opens the Qt Gui module at run time and passes report writing and image reading on to it. The
 * first call to any operation searches the candidate paths, loads the library and resolves its
 * four entry points into one GuiModule, which the rest of the run shares. Each public method asks
 * isOpen() before it uses a pointer from that module, and reports the stored reason when the
 * module is unusable.
 */
#include "cli/ZPCliGuiLibrary.h"

#include "clifront/ZPCommandsModule.h"

#include "foldercompare/ZPFolderError.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

using EnsureApplication = void (*)();
using ExportDiffResult = bool (*)(const ZPDiffResult *, const QString *, const QString *, const QUrl *, QString *);
using WriteFolderReport = bool (*)(const ZPFolderCompareResult *, const QString *, const QString *,
                                   const QList<const ZPFolderNode *> *, const QString *, ZPFolderError *);
using AddImageIO = void (*)(const QUrl *, ZPMediaMetadata::Map *);

// The pointers may be called only while error is empty; after a failure some or all of them are
// null.
struct GuiModule {
    EnsureApplication ensureApplication = nullptr;
    ExportDiffResult exportDiffResult = nullptr;
    WriteFolderReport writeFolderReport = nullptr;
    AddImageIO addImageIO = nullptr;
    QString error;  // why the module could not be used; empty once it is open
};

constexpr char kModuleName[] = "libzephyne_cligui.so";

QStringList moduleCandidates()
{
    QStringList candidates;
    for (const std::string &candidate : ZPCommandsModule::candidatesFor(kModuleName))
        candidates.append(QString::fromStdString(candidate));
    return candidates;
}

// Resolves all four entry points before judging them, so a module lacking even one is refused as a
// whole and no operation can meet a null pointer later.
GuiModule opened(QLibrary &library)
{
    GuiModule module;
    module.ensureApplication = reinterpret_cast<EnsureApplication>(library.resolve("zephyneCliGuiEnsureApplication"));
    module.exportDiffResult = reinterpret_cast<ExportDiffResult>(library.resolve("zephyneCliGuiExportDiffResult"));
    module.writeFolderReport = reinterpret_cast<WriteFolderReport>(library.resolve("zephyneCliGuiWriteFolderReport"));
    module.addImageIO = reinterpret_cast<AddImageIO>(library.resolve("zephyneCliGuiAddImageIO"));
    if (!module.ensureApplication || !module.exportDiffResult || !module.writeFolderReport || !module.addImageIO)
        module.error = QStringLiteral("%1: it lacks the entry points of this version of zephyne-cli").arg(library.fileName());
    return module;
}

// The outcome is settled once, by a static initializer that C++ runs a single time even with
// several threads calling. A failure is kept too, so later calls repeat the same error without
// searching again.
const GuiModule &guiModule()
{
    static const GuiModule module = [] {
        const QStringList candidates = moduleCandidates();
        for (const QString &candidate : candidates) {
            // Only a path that does not exist moves the search on. If the first candidate exists
            // but fails to load, the second is not tried and the error names the first.
            if (!QFileInfo::exists(candidate))
                continue;
            // Destroying a QLibrary does not unload it, so the resolved pointers stay valid after
            // this local object is gone.
            QLibrary library(candidate);
            if (library.load())
                return opened(library);
            return GuiModule{.error = QStringLiteral("%1: %2").arg(candidate, library.errorString())};
        }
        // Reached only when no candidate exists; last() needs the candidate list to be non-empty.
        return GuiModule{.error = QStringLiteral("%1: the module is missing beside zephyne-cli and in %2")
                                      .arg(QString::fromLatin1(kModuleName),
                                           QFileInfo(candidates.last()).absolutePath())};
    }();
    return module;
}

// Leaves *error untouched on success, and accepts null from callers that do not want the reason.
bool isOpen(QString *error)
{
    if (guiModule().error.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("the Qt Gui module of zephyne-cli could not be opened (%1)").arg(guiModule().error);
    return false;
}

} // namespace

bool ZPCliGuiLibrary::ensureApplication(QString *error)
{
    if (!isOpen(error))
        return false;
    guiModule().ensureApplication();
    return true;
}

bool ZPCliGuiLibrary::exportDiffResult(const ZPDiffResult *result, const QString &leftPath, const QString &rightPath,
                                       const QUrl &destination, QString *error)
{
    // The && keeps the null pointer from being called when the module is not open. A false result
    // can therefore come from the opening or from the export itself.
    return isOpen(error) && guiModule().exportDiffResult(result, &leftPath, &rightPath, &destination, error);
}

bool ZPCliGuiLibrary::writeFolderReport(const ZPFolderCompareResult &result, const QString &leftPath,
                                        const QString &rightPath, const QList<const ZPFolderNode *> &rows,
                                        const QString &filePath, ZPFolderError *error)
{
    // The reason arrives as a QString but this caller expects a ZPFolderError, so it is collected
    // here and wrapped below.
    QString moduleError;
    if (!isOpen(&moduleError)) {
        if (error)
            *error = ZPFolderError::zephyne(2, moduleError);
        return false;
    }
    return guiModule().writeFolderReport(&result, &leftPath, &rightPath, &rows, &filePath, error);
}

bool ZPCliGuiLibrary::addImageIO(const QUrl &url, ZPMediaMetadata::Map &map, QString *error)
{
    if (!isOpen(error))
        return false;
    // The entry point returns nothing, so true means the module was reached, not that entries were
    // added to the map.
    guiModule().addImageIO(&url, &map);
    return true;
}
