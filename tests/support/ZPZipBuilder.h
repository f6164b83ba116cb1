#pragma once

#include <QByteArray>
#include <QList>

// Builds small ZIP files byte by byte, including the odd ones real archivers
// rarely write (data descriptors, unknown methods, lying size fields).
class ZPZipBuilder
{
public:
    struct Entry {
        QByteArray name;             // raw name bytes
        QByteArray data;             // as stored in the file (already compressed when method is 8)
        quint16 method = 0;
        quint16 flags = 0;
        quint32 uncompressedSize = 0;
        quint32 externalAttributes = 0;
    };

    static QByteArray deflated(const QByteArray &bytes);
    // A raw deflate stream of count zero bytes, made without holding them.
    static QByteArray deflatedZeros(qsizetype count);

    ZPZipBuilder &addStored(const QByteArray &name, const QByteArray &bytes);
    ZPZipBuilder &addDeflated(const QByteArray &name, const QByteArray &bytes);
    // Sizes follow the data in a descriptor (flag bit 3); the header holds zeros.
    ZPZipBuilder &addDeflatedWithDescriptor(const QByteArray &name, const QByteArray &bytes);
    ZPZipBuilder &add(const Entry &entry);

    // Local headers only, as the document readers walk them.
    QByteArray localHeadersOnly() const;
    // A complete archive: local headers, central directory, end record.
    QByteArray archive(const QByteArray &comment = QByteArray()) const;

private:
    QList<Entry> m_entries;
};
