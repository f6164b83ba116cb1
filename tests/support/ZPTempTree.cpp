/*
 * Builds files, folders and links below one temporary folder, with checks that fail the test
 * without stopping it. Relative paths go through path(), and the creating calls hand back the
 * absolute one. Two lists remember entries that need help before removal, folders nested too deep
 * and paths without permissions; the destructor body handles both before the temporary folder
 * member removes the rest.
 */
#include "support/ZPTempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Removes a folder and everything below it relative to its parent's open
// descriptor, so no path ever grows longer than one name.
void removeBelow(int parent, const char *name)
{
    // O_NOFOLLOW with O_DIRECTORY makes the open fail for a symbolic link, so the link itself is
    // unlinked below and its target is never entered.
    const int descriptor = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        ::unlinkat(parent, name, 0);
        return;
    }
    // The stream takes over the descriptor, so closedir() closes it too and must wait until the
    // children have been removed through it.
    DIR *folder = ::fdopendir(descriptor);
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..")
            entries.emplace_back(child, entry->d_type == DT_DIR);
    }
    for (const auto &[child, isFolder] : entries) {
        if (isFolder)
            removeBelow(descriptor, child.c_str());
        else
            ::unlinkat(descriptor, child.c_str(), 0);
    }
    ::closedir(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

ZPTempTree::ZPTempTree()
{
    EXPECT_TRUE(m_dir.isValid()) << "cannot create a temporary folder";
}

ZPTempTree::~ZPTempTree()
{
    for (const QString &deep : std::as_const(m_deepPaths))
        removeBelow(AT_FDCWD, QFile::encodeName(deep).constData());
    // Runs from the last locked path to the first. With a/b locked before a, a is opened up first,
    // and only then can a/b be reached.
    for (const QString &locked : std::as_const(m_lockedPaths))
        ::chmod(QFile::encodeName(locked).constData(), 0700);
}

QString ZPTempTree::path(const QString &relativePath) const
{
    return relativePath.isEmpty() ? root() : root() + QLatin1Char('/') + relativePath;
}

QString ZPTempTree::write(const QString &relativePath, const QByteArray &bytes)
{
    const QString absolute = path(relativePath);
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    QFile file(absolute);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(absolute);
    EXPECT_EQ(file.write(bytes), bytes.size()) << qPrintable(absolute);
    return absolute;
}

QString ZPTempTree::makeFolder(const QString &relativePath)
{
    const QString absolute = path(relativePath);
    EXPECT_TRUE(QDir().mkpath(absolute)) << qPrintable(absolute);
    return absolute;
}

QString ZPTempTree::symlink(const QString &relativePath, const QString &target)
{
    const QString absolute = path(relativePath);
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    // The leading :: selects the system call, as the plain name would find this method. A relative
    // target counts from the link's folder and need not exist.
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(absolute).constData()), 0)
        << qPrintable(absolute);
    return absolute;
}

QString ZPTempTree::hardLink(const QString &relativePath, const QString &existingRelativePath)
{
    const QString absolute = path(relativePath);
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    EXPECT_EQ(::link(QFile::encodeName(path(existingRelativePath)).constData(), QFile::encodeName(absolute).constData()), 0)
        << qPrintable(absolute);
    return absolute;
}

void ZPTempTree::setModified(const QString &relativePath, const QDateTime &when)
{
    QFile file(path(relativePath));
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file; setFileTime()
    // needs the file open.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite)) << qPrintable(file.fileName());
    EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime)) << qPrintable(file.fileName());
}

void ZPTempTree::removePermissions(const QString &relativePath)
{
    const QString absolute = path(relativePath);
    EXPECT_EQ(::chmod(QFile::encodeName(absolute).constData(), 0), 0) << qPrintable(absolute);
    m_lockedPaths.prepend(absolute);
}

QString ZPTempTree::makeFoldersBeyondPathLimit(const QString &relativePath)
{
    const QString top = makeFolder(relativePath);
    m_deepPaths.append(top);
    const std::string name(250, 'd');
    int descriptor = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // With PATH_MAX at 4096 this runs while depth * 250 is below 4608, so for depths 0 to 18: 19
    // folders whose names alone take 4750 bytes. Each is made relative to its parent's descriptor,
    // since a full path would be refused past the limit.
    for (int depth = 0; depth * int(name.size()) < PATH_MAX + 512 && descriptor >= 0; ++depth) {
        EXPECT_EQ(::mkdirat(descriptor, name.c_str(), 0700), 0);
        const int inner = ::openat(descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(descriptor);
        descriptor = inner;
    }
    EXPECT_GE(descriptor, 0);
    ::close(descriptor);
    return top;
}
