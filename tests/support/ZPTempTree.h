#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, removed afterwards. Every write stays inside it.
class ZPTempTree
{
public:
    ZPTempTree();
    ~ZPTempTree();

    QString root() const { return m_dir.path(); }
    // The absolute path of a path relative to the root.
    QString path(const QString &relativePath) const;

    // Writes a file (and the folders above it); returns its absolute path.
    QString write(const QString &relativePath, const QByteArray &bytes);
    QString makeFolder(const QString &relativePath);
    QString symlink(const QString &relativePath, const QString &target);
    QString hardLink(const QString &relativePath, const QString &existingRelativePath);
    void setModified(const QString &relativePath, const QDateTime &when);
    // Takes every permission away; restored before the tree is removed.
    void removePermissions(const QString &relativePath);
    // A chain of nested folders whose innermost one lies beyond the longest
    // path the system opens (so even the superuser cannot read it by path);
    // returns the absolute path of the outermost one.
    QString makeFoldersBeyondPathLimit(const QString &relativePath);

private:
    QTemporaryDir m_dir;
    QStringList m_lockedPaths;
    QStringList m_deepPaths;
};
