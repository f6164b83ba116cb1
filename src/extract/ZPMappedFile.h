#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QUrl>

// The whole content of a regular file, memory-mapped where possible and read
// into memory otherwise (files under /proc that report no size). Anything
// else (a fifo, a device, a folder) is not opened.
class ZPMappedFile
{
public:
    explicit ZPMappedFile(const QUrl &url);
    explicit ZPMappedFile(const QString &path);

    ZPMappedFile(const ZPMappedFile &) = delete;
    ZPMappedFile &operator=(const ZPMappedFile &) = delete;

    bool isOpen() const { return m_isOpen; }
    QByteArrayView bytes() const { return m_bytes; }

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_bytes;
    bool m_isOpen = false;
};
