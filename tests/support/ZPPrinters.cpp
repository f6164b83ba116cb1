/*
 * Gives GoogleTest readable text for strings, diff results and history entries when an expectation
 * fails. The overloads are found by argument type, and a diff result prints its rows through the
 * row overload.
 */
#include "support/ZPPrinters.h"

#include "textdiff/ZPDiffEngine.h"

// QString is a container, so without this overload GoogleTest would list it character by
// character. The quotes make empty text and outer spaces visible.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const ZPDiffRow &row, std::ostream *out)
{
    *out << ZPDiffEngine::kindTitle(row.kind).toStdString() << " (" << row.leftNumber << ", " << row.rightNumber
         << ", \"" << row.leftText.toStdString() << "\" / \"" << row.rightText.toStdString() << "\")";
}

void PrintTo(const ZPDiffResult &result, std::ostream *out)
{
    *out << "{binary " << result.binary << ", identical " << result.identical << ", same " << result.sameCount
         << ", added " << result.addedCount << ", removed " << result.removedCount << ", modified "
         << result.modifiedCount << ", rows:";
    for (const ZPDiffRow &row : result.rows) {
        *out << "\n  ";
        PrintTo(row, out);
    }
    *out << '}';
}

// Paths are joined with commas, so an empty path shows as a gap.
void PrintTo(const ZPHistoryItem &item, std::ostream *out)
{
    *out << "{" << item.identifier().toStdString() << " kind " << item.kind() << " paths ["
         << item.paths().join(QStringLiteral(", ")).toStdString() << "] date "
         << item.date().toString(Qt::ISODateWithMs).toStdString() << " title \"" << item.title().toStdString() << "\"}";
}
