#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The PDF text reader module (libzephyne_pdftext.so), opened the first time
// a PDF's text is read: beside the running program in a build, in lib/zephyne of the
// installation prefix once installed.
class ZPPdfLibrary
{
public:
    // Every page's text in order; none when the document cannot be read or
    // the module is missing.
    static std::optional<QStringList> pageTextsOfFile(const QString &path);
    static std::optional<QStringList> pageTextsOfData(const QByteArray &data);
};
