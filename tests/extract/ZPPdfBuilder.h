#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QStringList>

// Writes small PDF files for the tests: pages with a media box, an optional
// crop box, a rotation, and words in Helvetica, one per line from the top
// left corner of the visible box.
class ZPPdfBuilder
{
public:
    ZPPdfBuilder &addPage(const QStringList &words, int rotation = 0, const QRectF &mediaBox = QRectF(0, 0, 612, 792),
                          const QRectF &cropBox = QRectF());
    QByteArray document() const;

private:
    struct Page {
        QStringList words;
        int rotation;
        QRectF mediaBox;
        QRectF cropBox;
    };
    QList<Page> m_pages;
};
