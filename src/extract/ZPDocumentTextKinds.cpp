/*
 * Decides whether a URL names a document, an image, audio or video, first by file extension and
 * then by the type ZPTypeIdentifier finds. The extension lists become sets on first use and later
 * calls share them. The image, audio and video tests go through one helper, url(), in which a file
 * that counts as a document fails unless its extension is listed. mediaKindNameForURL turns the
 * answers into a label.
 */
#include "extract/ZPDocumentText.h"

#include "extract/ZPKindExtensions.h"
#include "extract/ZPTypeIdentifier.h"

#include <QFileInfo>

#include <span>

namespace {

QSet<QString> setOf(std::span<const std::string_view> names)
{
    QSet<QString> set;
    set.reserve(qsizetype(names.size()));
    for (const std::string_view name : names)
        set.insert(QString::fromLatin1(name.data(), qsizetype(name.size())));
    return set;
}

bool conformsToAny(const QUrl &url, const QStringList &identifiers)
{
    // The type is looked up once and then held against each identifier; an invalid type conforms
    // to none of them.
    const QMimeType type = ZPTypeIdentifier::mimeTypeForURL(url);
    if (!type.isValid())
        return false;
    return std::any_of(identifiers.cbegin(), identifiers.cend(),
                       [&](const QString &identifier) { return ZPTypeIdentifier::conforms(type, identifier); });
}

} // namespace

const QSet<QString> &ZPDocumentText::documentExtensions()
{
    static const QSet<QString> extensions = setOf(ZPKindExtensions::documents);
    return extensions;
}

const QSet<QString> &ZPDocumentText::imageExtensions()
{
    static const QSet<QString> extensions = setOf(ZPKindExtensions::images);
    return extensions;
}

const QSet<QString> &ZPDocumentText::audioExtensions()
{
    static const QSet<QString> extensions = setOf(ZPKindExtensions::audio);
    return extensions;
}

const QSet<QString> &ZPDocumentText::videoExtensions()
{
    static const QSet<QString> extensions = setOf(ZPKindExtensions::video);
    return extensions;
}

const QStringList &ZPDocumentText::documentTypeIdentifiers()
{
    static const QStringList identifiers = {
        QStringLiteral("com.adobe.pdf"),
        QStringLiteral("com.microsoft.word.doc"),
        QStringLiteral("org.openxmlformats.wordprocessingml.document"),
        QStringLiteral("org.oasis-open.opendocument.text"),
        QStringLiteral("com.apple.rtfd"),
        QStringLiteral("public.rtf"),
        QStringLiteral("com.apple.iwork.pages.pages"),
        QStringLiteral("public.html"),
        QStringLiteral("org.idpf.epub-container"),
    };
    return identifiers;
}

QString ZPDocumentText::lowercasedExtension(const QUrl &url)
{
    // suffix() takes what follows the last dot, so "a.tar.GZ" gives "gz". A URL that is not a
    // local file has an empty local path and so gives an empty extension.
    return QFileInfo(url.toLocalFile()).suffix().toLower();
}

bool ZPDocumentText::isUTI(const QUrl &url, QStringView identifier)
{
    return ZPTypeIdentifier::conforms(ZPTypeIdentifier::mimeTypeForURL(url), identifier);
}

bool ZPDocumentText::isDocumentURL(const QUrl &url)
{
    // The set lookup comes first because it needs no type lookup.
    if (documentExtensions().contains(lowercasedExtension(url)))
        return true;
    return conformsToAny(url, documentTypeIdentifiers());
}

bool ZPDocumentText::isPDFURL(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    if (lowercasedExtension(url) == QLatin1String("pdf"))
        return true;
    return isUTI(url, u"com.adobe.pdf");
}

bool ZPDocumentText::isHTMLURL(const QUrl &url)
{
    const QString extension = lowercasedExtension(url);
    if (extension == QLatin1String("html") || extension == QLatin1String("htm") || extension == QLatin1String("xhtml"))
        return true;
    return isUTI(url, u"public.html");
}

bool ZPDocumentText::url(const QUrl &url, const QSet<QString> &extensions, QStringView identifier)
{
    if (url.isEmpty())
        return false;
    // A listed extension settles the answer as true. Without one, a document returns false here,
    // before its type is held against the identifier, so a type that also conforms to a media
    // identifier cannot turn a document into media. An empty identifier means that the extension
    // alone decides.
    const bool hasListedExtension = extensions.contains(lowercasedExtension(url));
    if (hasListedExtension || isDocumentURL(url))
        return hasListedExtension;
    return !identifier.isEmpty() && isUTI(url, identifier);
}

bool ZPDocumentText::isImageURL(const QUrl &url)
{
    return ZPDocumentText::url(url, imageExtensions(), u"public.image");
}

bool ZPDocumentText::isAudioURL(const QUrl &url)
{
    return ZPDocumentText::url(url, audioExtensions(), u"public.audio");
}

bool ZPDocumentText::isVideoURL(const QUrl &url)
{
    // The second call matters only for its identifier: the extension test has already failed when
    // it is reached.
    return ZPDocumentText::url(url, videoExtensions(), u"public.movie")
        || ZPDocumentText::url(url, videoExtensions(), u"public.video");
}

bool ZPDocumentText::isMediaURL(const QUrl &url)
{
    // A named local, so the scope lasts until the return and spans the three tests.
    const ZPTypeIdentifier::LookupScope oneLookupForAllTests;
    return isImageURL(url) || isAudioURL(url) || isVideoURL(url);
}

QString ZPDocumentText::mediaKindNameForURL(const QUrl &url)
{
    const ZPTypeIdentifier::LookupScope oneLookupForAllTests;
    // The image label is the extension in capitals, so "photo.jpeg" gives "JPEG"; an image known
    // only by its type, with no extension, gives "Image". Video is asked before audio, so a file
    // that passes both tests is called "Video".
    if (isImageURL(url)) {
        const QString extension = QFileInfo(url.toLocalFile()).suffix();
        return extension.isEmpty() ? QStringLiteral("Image") : extension.toUpper();
    }
    if (isVideoURL(url))
        return QStringLiteral("Video");
    if (isAudioURL(url))
        return QStringLiteral("Audio");
    return QStringLiteral("File");
}
