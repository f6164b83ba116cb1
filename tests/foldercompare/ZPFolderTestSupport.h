/*
 * Shortens the calls the tests make to compare two folders and look up nodes in the result, and
 * reads and writes files whose names are raw bytes.
 */
#pragma once

#include "foldercompare/ZPFolderCompareEngine.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// Small helpers shared by the folder comparison tests.
namespace folders {

inline ZPFolderCompareResult compare(const QString &left, const QString &right, const ZPScanOptions &options = {})
{
    return ZPFolderCompareEngine::compareLeftURL(QUrl::fromLocalFile(left), QUrl::fromLocalFile(right), options);
}

// The node for a relative path as spelled, or null.
inline const ZPFolderNode *find(const ZPFolderNode &node, const QString &relativePath)
{
    if (node.relativePath() == relativePath)
        return &node;
    for (const auto &child : node.children) {
        if (const ZPFolderNode *found = find(*child, relativePath))
            return found;
    }
    return nullptr;
}

inline ZPFolderStatus statusOf(const ZPFolderCompareResult &result, const QString &relativePath)
{
    const ZPFolderNode *node = find(*result.root, relativePath);
    EXPECT_NE(node, nullptr) << "no node " << qPrintable(relativePath);
    // A missing node has already failed the test above. Identical is only a fallback that avoids
    // dereferencing null.
    return node ? node->status : ZPFolderStatus::Identical;
}

// Writes a file whose name is given as raw bytes (which need not be UTF-8).
inline void writeRawName(const QByteArray &folder, const QByteArray &name, const QByteArray &content)
{
    const QByteArray path = folder + '/' + name;
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed ASSERT leaves this helper only, and the calling test goes on. The folder must
    // already exist, as open creates just the file.
    ASSERT_GE(descriptor, 0) << path.constData();
    ASSERT_EQ(::write(descriptor, content.constData(), size_t(content.size())), content.size());
    ::close(descriptor);
}

inline QByteArray readRawName(const QByteArray &path)
{
    // Content beyond 4096 bytes is cut off, so this suits small test files.
    QByteArray content(4096, '\0');
    const int descriptor = ::open(path.constData(), O_RDONLY);
    if (descriptor < 0)
        return QByteArray("<missing>");
    const ssize_t length = ::read(descriptor, content.data(), size_t(content.size()));
    ::close(descriptor);
    content.resize(length < 0 ? 0 : length);
    return content;
}

} // namespace folders
