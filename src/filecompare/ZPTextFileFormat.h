#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a plain text file was written: its encoding (with or without a
// byte-order mark), its line-end convention and whether its last line ends
// with one. A file rewritten with new text keeps all three, so carrying
// lines across changes only the lines that were carried.
class ZPTextFileFormat
{
public:
    enum class Encoding { Utf8, Utf8WithMark, Latin1, Utf16LE, Utf16BE };

    Encoding encoding = Encoding::Utf8;
    QString lineEnd = QStringLiteral("\n");
    bool endsWithLineEnd = false;

    // The format of a file's bytes, given the encoding name the text reader
    // reported for them ("UTF-8", "ISO-8859-1", "UTF-16").
    static ZPTextFileFormat detect(QByteArrayView bytes, const QString &encodingName);

    // Text whose lines are joined with "\n", in this format. Text the
    // encoding cannot hold is written as UTF-8 instead, and *fellBackToUtf8
    // says so.
    QByteArray encode(const QString &text, bool *fellBackToUtf8 = nullptr) const;
    QString encodingName() const;

    friend bool operator==(const ZPTextFileFormat &, const ZPTextFileFormat &) = default;
};
