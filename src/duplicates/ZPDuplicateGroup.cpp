#include "duplicates/ZPDuplicateGroup.h"

#include <algorithm>

qint64 ZPDuplicateGroup::keepCount() const
{
    return std::count_if(files.cbegin(), files.cend(), [](const ZPDuplicateFile &file) { return file.keep; });
}

qint64 ZPDuplicateGroup::removeCount() const
{
    return files.size() - keepCount();
}

quint64 ZPDuplicateGroup::reclaimableSize() const
{
    quint64 total = 0;
    for (const ZPDuplicateFile &file : files) {
        if (!file.keep)
            total += file.fileSize;
    }
    return total;
}
