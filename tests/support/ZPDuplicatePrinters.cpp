/*
 * Turns duplicate scan results into text for GoogleTest's failure messages. GoogleTest chooses the
 * overload by the value's type, and a group prints its files through the file overload.
 */
#include "support/ZPDuplicatePrinters.h"

void PrintTo(const ZPDuplicateFile &file, std::ostream *out)
{
    *out << (file.keep ? "keep " : "remove ") << file.path.toStdString() << " (" << file.fileSize << " bytes, "
         << file.modifiedDate.toString(Qt::ISODateWithMs).toStdString() << ", " << file.sha256.toStdString() << ')';
}

void PrintTo(const ZPDuplicateGroup &group, std::ostream *out)
{
    *out << '"' << group.displayName.toStdString() << "\" category " << group.category << ", " << group.fileSize
         << " bytes, key " << group.groupKey.toStdString() << ':';
    // Files follow in list order on indented lines of their own, each starting with "keep" or
    // "remove".
    for (const ZPDuplicateFile &file : group.files) {
        *out << "\n    ";
        PrintTo(file, out);
    }
}

// Each pair is the number of groups, then their bytes: "images 2/4096" means two image groups and
// 4096 bytes.
void PrintTo(const ZPDuplicateScanStats &stats, std::ostream *out)
{
    *out << "{images " << stats.imageGroups << '/' << stats.imageBytes << ", videos " << stats.videoGroups << '/'
         << stats.videoBytes << ", audios " << stats.audioGroups << '/' << stats.audioBytes << ", documents "
         << stats.documentGroups << '/' << stats.documentBytes << ", archives " << stats.archiveGroups << '/'
         << stats.archiveBytes << ", others " << stats.otherGroups << '/' << stats.otherBytes << '}';
}
