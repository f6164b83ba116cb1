#pragma once

#include "foldercompare/ZPFolderCompareResult.h"
#include "foldercompare/ZPFolderError.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QPainter;
class QPdfWriter;

// Draws a folder comparison onto US Letter PDF pages: a header with the two
// folders and the counts, then one row per node with its status, path and
// the sizes on both sides, each page numbered. Positions follow PDF points
// with the origin at the bottom-left; y runs down the page from 756.
class ZPFolderReportWriter
{
public:
    ZPFolderReportWriter(const ZPFolderCompareResult &result, const QString &leftPath, const QString &rightPath);

    // Writes the rows to the file, which appears only once it is complete.
    bool write(const QList<const ZPFolderNode *> &rows, const QString &filePath, ZPFolderError *error);

    // Draws the text wrapped by words inside the box (page coordinates of the
    // painter, origin top-left); draws nothing for an empty text.
    static void drawPDFString(QPainter &painter, const QString &text, const QFont &font, const QColor &color,
                              const QRectF &box, Qt::Alignment alignment);
    // The height of the text wrapped at the width: at least 12, at most 400,
    // rounded up to a whole point.
    static qreal pdfHeightForString(const QString &text, const QFont &font, qreal width);

private:
    void startPage();
    void endPage();
    void makeRoom(qreal height);
    void drawFirstPageHeader();
    void drawColumnHeadings();
    void drawRow(const ZPFolderNode &node);
    void drawAt(const QString &text, const QFont &font, const QColor &color, qreal x, qreal width, qreal height,
                Qt::Alignment alignment = Qt::AlignLeft);
    void drawRule(qreal width, const QColor &color);
    QString summaryLine() const;

    const ZPFolderCompareResult &m_result;
    QString m_leftPath;
    QString m_rightPath;
    QPdfWriter *m_writer = nullptr;
    QPainter *m_painter = nullptr;
    qreal m_y = 0;
    int m_pageNumber = 0;
};
