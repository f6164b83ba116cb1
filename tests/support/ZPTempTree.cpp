#include "support/ZPTempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

ZPTempTree::ZPTempTree()
{
    EXPECT_TRUE(m_dir.isValid()) << "cannot create a temporary folder";
}

ZPTempTree::~ZPTempTree()
{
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
    EXPECT_TRUE(file.open(QIODevice::ReadWrite)) << qPrintable(file.fileName());
    EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime)) << qPrintable(file.fileName());
}

void ZPTempTree::removePermissions(const QString &relativePath)
{
    const QString absolute = path(relativePath);
    EXPECT_EQ(::chmod(QFile::encodeName(absolute).constData(), 0), 0) << qPrintable(absolute);
    m_lockedPaths.prepend(absolute);
}
