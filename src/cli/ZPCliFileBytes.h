#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// The bytes of a file, memory-mapped read-only where the file allows it and
// read into memory otherwise. A mapping can give its pages back between uses:
// they stay in the page cache and come back on the next read, so a file that
// is scanned once and printed from in parts never counts whole towards the
// process's memory.
class ZPCliFileBytes
{
public:
    explicit ZPCliFileBytes(const QString &path);

    ZPCliFileBytes(const ZPCliFileBytes &) = delete;
    ZPCliFileBytes &operator=(const ZPCliFileBytes &) = delete;

    QByteArrayView bytes() const { return m_bytes; }
    void releasePages() const;

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_bytes;
    bool m_isMapped = false;
};
