/*
 * Collects pages and turns them into a complete uncompressed PDF in memory. The objects are built
 * first, because pages refer to each other by number, and are then written out while their byte
 * offsets are noted. The cross-reference table comes last since it needs those offsets.
 */
#include "ZPPdfBuilder.h"

namespace {

// PDF wants two opposite corners, not a size: QRectF(100, 100, 400, 600) becomes [100 100 500
// 700].
QByteArray boxOf(const QRectF &box)
{
    return QByteArray("[") + QByteArray::number(box.left()) + ' ' + QByteArray::number(box.top()) + ' '
           + QByteArray::number(box.right()) + ' ' + QByteArray::number(box.bottom()) + ']';
}

} // namespace

ZPPdfBuilder &ZPPdfBuilder::addPage(const QStringList &words, int rotation, const QRectF &mediaBox,
                                    const QRectF &cropBox)
{
    m_pages.append({words, rotation, mediaBox, cropBox});
    return *this;
}

QByteArray ZPPdfBuilder::document() const
{
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its content per page.
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray kids;
    for (const Page &page : m_pages) {
        // PDF numbers objects from 1, so the first page is 4 and its content 5, the next page 6.
        // The two appends below must keep this order.
        const int pageNumber = int(objects.size()) + 1;
        const QRectF visible = page.cropBox.isNull() ? page.mediaBox : page.cropBox;
        QByteArray content = "BT /F1 12 Tf ";
        for (qsizetype line = 0; line < page.words.size(); ++line) {
            // In PDF y grows upwards, so bottom() is the upper edge. On a 792 high page the
            // baselines are 762, 742 and so on.
            content += "1 0 0 1 " + QByteArray::number(visible.left() + 20) + ' '
                       + QByteArray::number(visible.bottom() - 30 - 20 * line) + " Tm ("
                       + page.words[line].toLatin1() + ") Tj ";
        }
        content += "ET";
        QByteArray pageObject = "<< /Type /Page /Parent 2 0 R /MediaBox " + boxOf(page.mediaBox);
        if (!page.cropBox.isNull())
            pageObject += " /CropBox " + boxOf(page.cropBox);
        pageObject += " /Rotate " + QByteArray::number(page.rotation) + " /Resources << /Font << /F1 3 0 R >> >>"
                      + " /Contents " + QByteArray::number(pageNumber + 1) + " 0 R >>";
        objects.append(pageObject);
        // The length leaves out the line breaks around the content.
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        kids += QByteArray::number(pageNumber) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pages.size()) + " >>";

    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        offsets.append(out.size());
        out += QByteArray::number(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const qsizetype table = out.size();
    // Object 0 heads the free list, hence the extra entry. Entries must be exactly 20 bytes,
    // including the space before the line break.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}
