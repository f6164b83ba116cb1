#pragma once

#include "foldercompare/ZPFileName.h"
#include "foldercompare/ZPFolderError.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

// Copies files, folders and symbolic links so that a failure never costs what
// stood at the destination: the copy is made under a temporary name beside
// the destination and renamed into place only once it is complete. Links are
// copied as links and never followed; names are taken byte for byte.
class ZPFileCopier
{
public:
    // Copies `source` (file, folder with everything in it, or link) to
    // `destination`, creating the folders above it. An existing item at the
    // destination is replaced when `overwrite` is set, and kept otherwise.
    static bool copyItem(const QString &source, const QString &destination, bool overwrite, ZPFolderError *error);

    // Creates the folder and any missing ancestors; an existing folder is fine.
    static bool makeFolder(const QString &path, ZPFolderError *error);

    // Whether anything (a dangling link included) stands at the path.
    static bool exists(const QString &path);

    // Removes the item, a folder with everything in it; links are removed,
    // never followed.
    static void removeItem(const QString &path) { removeTree(ZPFileName::encode(path)); }

    // Called after each block of a file's bytes is copied, on the copying
    // thread; tests change a source there, part way through its copy.
    static void setBlockCopiedHook(std::function<void()> hook);

private:
    struct Job;

    static bool copyTree(const Job &job, ZPFolderError *error);
    static bool copyFile(const Job &job, const struct stat &status, ZPFolderError *error);
    static bool copyLink(const Job &job, ZPFolderError *error);
    static bool copyFolder(const Job &job, const struct stat &status, ZPFolderError *error);
    static bool placeCopy(const QByteArray &temporary, const QString &destination, bool overwrite,
                          ZPFolderError *error);
    static bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to);
    static bool swapIntoPlace(const QByteArray &copy, const QByteArray &target);
    static void removeTree(const QByteArray &path);
};
