#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The plain text of an RTF document: control words and groups interpreted,
// destinations that hold no body text (font and colour tables, pictures,
// field instructions, document information, ...) skipped, "\'hh" decoded in
// the document's code page and "\uN" honouring "\ucN".
class ZPRtfReader
{
public:
    // None when the bytes do not begin like an RTF document.
    static std::optional<QString> plainText(QByteArrayView rtf);
};
