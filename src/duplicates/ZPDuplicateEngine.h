#pragma once

#include <QSet>
#include <QString>

// Finding files with identical content. Every operation is stateless.
class ZPDuplicateEngine
{
public:
    // Duplicate categories.
    static constexpr qint64 kCategoryImages = 1;
    static constexpr qint64 kCategoryVideos = 2;
    static constexpr qint64 kCategoryAudios = 3;
    static constexpr qint64 kCategoryDocuments = 4;
    static constexpr qint64 kCategoryArchives = 5;
    static constexpr qint64 kCategoryOthers = 6;

    // Extensions counted as documents here although comparisons read them as plain text.
    static const QSet<QString> &textDocumentExts();
    // The category of a file: images, videos, audios, documents, archives, others.
    static qint64 categoryForPath(const QString &path);
};
