#include "extract/ZPDocumentText.h"

#include <QFileInfo>

namespace {

QString lowercasedExtension(const QUrl &url)
{
    return QFileInfo(url.toLocalFile()).suffix().toLower();
}

} // namespace

const QSet<QString> &ZPDocumentText::documentExtensions()
{
    static const QSet<QString> extensions = {
        QStringLiteral("pdf"),  QStringLiteral("rtf"),   QStringLiteral("rtfd"), QStringLiteral("doc"),
        QStringLiteral("docx"), QStringLiteral("dot"),   QStringLiteral("dotx"), QStringLiteral("docm"),
        QStringLiteral("odt"),  QStringLiteral("ott"),   QStringLiteral("fodt"), QStringLiteral("pages"),
        QStringLiteral("html"), QStringLiteral("htm"),   QStringLiteral("xhtml"), QStringLiteral("webarchive"),
        QStringLiteral("epub"), QStringLiteral("wpd"),   QStringLiteral("abw"),
    };
    return extensions;
}

bool ZPDocumentText::isDocumentURL(const QUrl &url)
{
    return documentExtensions().contains(lowercasedExtension(url));
}
