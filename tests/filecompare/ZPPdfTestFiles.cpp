/*
 * Makes small PDF inputs for the file comparison tests, by two routes. Readable documents are
 * drawn through QPdfWriter and end up on disk, while the encrypted and pageless ones are put
 * together from raw objects and come back as bytes. The damaged one joins both ideas: it draws a
 * whole file first, then returns only its beginning padded with zero bytes.
 */
#include "ZPPdfTestFiles.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Numbers the objects, writes the cross-reference table from their offsets.
QByteArray pdfFromObjects(const QList<QByteArray> &objects, const QByteArray &trailerExtra)
{
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        // Taken before the object is appended, so it points at the object's own first byte; object
        // 1 starts at 9, the length of the header.
        offsets.append(pdf.size());
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects.at(index) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A table entry must be exactly 20 bytes: 10 digits, then 10 more counting the space before
    // the newline.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailerExtra
           + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

QString writeTestPdf(const QString &path, const QList<ZPPdfTestPage> &pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // At 72 dots per inch one painter unit is one point.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("test"));
    QPainter painter(&writer);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The painter has already begun the first page.
        if (index > 0)
            writer.newPage();
        const ZPPdfTestPage &page = pages.at(index);
        const QRect area = painter.viewport();
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        painter.drawText(QRect(40, 40, area.width() - 80, area.height() / 2 - 40), Qt::TextWordWrap, page.text);
        if (page.block.isValid())
            painter.fillRect(QRect(40, area.height() / 2, area.width() - 80, area.height() / 2 - 40), page.block);
    }
    painter.end();
    return path;
}

QList<ZPPdfTestPage> numberedPages(int count, const QString &name)
{
    QList<ZPPdfTestPage> pages;
    for (int number = 1; number <= count; ++number)
        pages.append({QStringLiteral("Page %1 of %2").arg(number).arg(name)});
    return pages;
}

QByteArray encryptedPdfBytes()
{
    const QByteArray filler(64, 'A');
    // List position sets the object number, so the encryption dictionary must stay fourth to match
    // /Encrypt 4 0 R.
    return pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                           "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
                           "<< /Filter /Standard /V 1 /R 2 /O <" + filler + "> /U <" + filler + "> /P -44 >>"},
                          "/Encrypt 4 0 R /ID [<00112233445566778899AABBCCDDEEFF><00112233445566778899AABBCCDDEEFF>]");
}

QByteArray pagelessPdfBytes()
{
    return pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}, QByteArray());
}

QByteArray damagedPdfBytes(const QString &scratchPath)
{
    writeTestPdf(scratchPath, numberedPages(3));
    QFile file(scratchPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray whole = file.readAll();
    // A 2000-byte file becomes 16 kept bytes and 1000 zero bytes: the header survives, the trailer
    // does not.
    return whole.left(16) + QByteArray(whole.size() / 2, '\0');
}
