/*
 * Gives the other readers access to ZIP entries through one walk, enumerateZipAtURL, whose visitor
 * returns true to go on and false to stop.
 */
#include "extract/ZPDocumentText.h"

#include "extract/ZPFileContent.h"
#include "extract/ZPZipReader.h"

void ZPDocumentText::enumerateZipAtURL(const QUrl &url, const ZipVisitor &visitor)
{
    // If the file cannot be opened the visitor is never called, so callers see an empty container.
    const ZPFileContent file(url);
    if (file.isOpen())
        ZPZipReader::enumerateData(file.bytes(), visitor);
}

std::optional<QByteArray> ZPDocumentText::zipEntryDataFromURL(const QUrl &url, const QStringList &names)
{
    std::optional<QByteArray> found;
    enumerateZipAtURL(url, [&](const QString &name, const std::optional<QByteArray> &data) {
        if (!names.contains(name))
            return true;
        // Stops at the first match even when its data is nullopt, so the result does not tell a
        // missing entry from an unreadable one.
        found = data;
        return false;
    });
    return found;
}

QList<QByteArray> ZPDocumentText::zipEntriesFromURL(const QUrl &url,
                                                     const std::function<bool(const QString &)> &matching)
{
    QList<QByteArray> entries;
    enumerateZipAtURL(url, [&](const QString &name, const std::optional<QByteArray> &data) {
        // Entries without data are passed over before the name is tested.
        if (data && matching(name))
            entries.append(*data);
        return true;
    });
    return entries;
}

std::optional<QByteArray> ZPDocumentText::inflate(QByteArrayView compressed, quint32 expected)
{
    return ZPZipReader::inflate(compressed, expected);
}
