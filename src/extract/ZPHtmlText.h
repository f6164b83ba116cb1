#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The text a reader sees in an HTML page: dropped elements, comments and tags
// removed, block elements on lines of their own, character references decoded.
// Every rewrite is a single forward scan, so hostile input costs linear time.
class ZPHtmlText
{
public:
    static QString plainTextFromHTML(const QString &html);
    static QString unescapeHTMLEntities(const QString &text);
    // Empty for 0, for surrogates and for values above U+10FFFF.
    static QString stringFromUnicodeCodePoint(quint32 codePoint);
    // The page decoded in the character set it declares (<meta charset> or
    // the http-equiv form) in its first kilobytes; none when it has a
    // byte-order mark, declares none, declares UTF-8 or one Qt cannot decode.
    static std::optional<QString> decodedInDeclaredCharset(QByteArrayView page);
    // The main page of a saved web archive (a binary or XML property list),
    // as text; none when the bytes are not a web archive.
    static std::optional<QString> textFromWebArchiveData(QByteArrayView bytes);

    // The rewrites, in the order plainTextFromHTML applies them.
    static QString removingComments(const QString &html);
    static QString removingElement(const QString &html, QStringView name);
    // Every tag (opening or, when closingToo, closing) whose name is one of
    // names becomes replacement.
    static QString replacingTags(const QString &html, const QStringList &names, bool closingToo,
                                 QStringView replacement);
    static QString collapsingBlankLines(const QString &text);
};
