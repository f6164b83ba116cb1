// Word, OpenDocument and EPUB text read from their XML with a streaming
// reader: paragraphs as lines, white space where the markup means it, and
// only what a reader of the document sees.
#include "extract/ZPDocumentText.h"

#include "extract/ZPHtmlText.h"
#include "extract/ZPFileContent.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

const QString kWordBody = QStringLiteral("word/document.xml");
const QString kOpenDocumentContent = QStringLiteral("content.xml");

// Paragraph texts in the order their paragraphs end; a paragraph nested in
// another (a text box, a note) becomes a line of its own.
class ParagraphCollector
{
public:
    // Each open() pushes an empty buffer and close() takes the innermost one. For a paragraph "A"
    // that holds a text box "B", the inner close writes "B" first and the outer one then adds "A",
    // giving "B\nA".
    void open() { m_open.append(QString()); }
    void close()
    {
        // A close without an open paragraph is ignored, as takeLast() needs a non-empty list.
        if (m_open.isEmpty())
            return;
        // Trimming happens here, once the paragraph is whole, so tabs and spaces at its ends are
        // lost while those inside it stay. A paragraph of white space alone leaves no blank line.
        const QString paragraph = m_open.takeLast().trimmed();
        if (paragraph.isEmpty())
            return;
        if (!m_text.isEmpty())
            m_text += u'\n';
        m_text += paragraph;
    }
    bool isInParagraph() const { return !m_open.isEmpty(); }
    void append(QStringView text)
    {
        // Text outside a paragraph is dropped, which also discards the white space that indents
        // the markup.
        if (!m_open.isEmpty())
            m_open.last() += text;
    }
    QString text() const { return m_text; }

private:
    QStringList m_open;
    QString m_text;
};

bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Walks the part once and keeps two pieces of state: how deep it is in runs and whether it is
// inside a text element. On malformed XML the reader reports its end, so the paragraphs closed up
// to that point are still returned, without the one left open.
QString wordText(QByteArrayView xml)
{
    // fromRawData does not copy, so the caller's bytes must stay alive and unchanged until this
    // function returns.
    QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), xml.size()));
    // Elements are matched by their prefixed names, as the parts write them;
    // a part that leaves a prefix undeclared is still read.
    reader.setNamespaceProcessing(false);
    ParagraphCollector paragraphs;
    // w:tab also occurs in paragraph properties, where it defines a tab stop. Counting runs lets
    // only a tab within a run become a character.
    int runDepth = 0;
    bool isInText = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.qualifiedName();
            // Field codes and deleted text are not part of what is shown, and mc:Fallback repeats
            // the content of its alternative, which would appear twice. skipCurrentElement() reads
            // through the matching end tag, so the EndElement case does not see these elements.
            if (isOneOf(name, {u"w:instrText", u"w:del", u"w:delText", u"mc:Fallback"}))
                reader.skipCurrentElement();
            else if (name == u"w:p")
                paragraphs.open();
            else if (name == u"w:r")
                ++runDepth;
            else if (name == u"w:t")
                isInText = true;
            else if (runDepth > 0 && name == u"w:tab")
                paragraphs.append(u"\t");
            else if (runDepth > 0 && (name == u"w:br" || name == u"w:cr"))
                paragraphs.append(u"\n");
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringView name = reader.qualifiedName();
            if (name == u"w:p")
                paragraphs.close();
            else if (name == u"w:r")
                runDepth = std::max(0, runDepth - 1);
            else if (name == u"w:t")
                isInText = false;
            break;
        }
        case QXmlStreamReader::Characters:
            // Only characters inside w:t are text; other character data in the part is ignored.
            if (isInText)
                paragraphs.append(reader.text());
            break;
        default:
            break;
        }
    }
    return paragraphs.text();
}

// Works like wordText, but character data counts anywhere in an open paragraph, since OpenDocument
// puts text directly into paragraphs and spans.
QString openDocumentText(QByteArrayView xml)
{
    // The bytes are borrowed here too and must outlive the reader.
    QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), xml.size()));
    // Elements are matched by their prefixed names, as the parts write them;
    // a part that leaves a prefix undeclared is still read.
    reader.setNamespaceProcessing(false);
    ParagraphCollector paragraphs;
    // Paragraphs also occur outside the body, for example in headers and footers among the styles
    // of a flat file. Nothing is collected while this is zero.
    int textBodyDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.qualifiedName();
            if (name == u"office:text") {
                ++textBodyDepth;
            } else if (textBodyDepth == 0) {
                // Leaves the switch, not the loop: the element is passed over, but its children
                // are still visited, so office:text is found at whatever depth it stands.
                break;
            } else if (isOneOf(name, {u"text:tracked-changes", u"dc:creator", u"dc:date"})) {
                // Tracked changes hold deleted text, and the creator and date belong to a
                // comment's details; none of it is body text.
                reader.skipCurrentElement();
            } else if (name == u"text:p" || name == u"text:h") {
                paragraphs.open();
            } else if (name == u"text:tab") {
                paragraphs.append(u"\t");
            } else if (name == u"text:line-break") {
                paragraphs.append(u"\n");
            } else if (name == u"text:s") {
                // OpenDocument writes repeated spaces as one element with a count. text:c="3"
                // gives three spaces; a missing or unreadable count converts to 0 and is raised to
                // one space.
                const int count = reader.attributes().value(QLatin1String("text:c")).toInt();
                paragraphs.append(QString(std::max(count, 1), u' '));
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringView name = reader.qualifiedName();
            if (name == u"office:text")
                textBodyDepth = std::max(0, textBodyDepth - 1);
            else if (textBodyDepth > 0 && (name == u"text:p" || name == u"text:h"))
                paragraphs.close();
            break;
        }
        case QXmlStreamReader::Characters:
            if (textBodyDepth > 0)
                paragraphs.append(reader.text());
            break;
        default:
            break;
        }
    }
    return paragraphs.text();
}

// Turns empty text into nullopt, so callers have a single way to see that there is no text.
std::optional<QString> nonEmpty(QString text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The named parts of a ZIP container, read in one walk.
struct ContainerParts {
    bool isOpen = false;
    // A missing key means the walk did not meet the part; a key with nullopt means it was met but
    // its data could not be had. containerProblem words its message by this difference.
    QHash<QString, std::optional<QByteArray>> parts;
};

ContainerParts containerParts(const QUrl &url, const QStringList &names)
{
    ContainerParts found;
    // Opened here just to tell an unreadable file from one that lacks the parts, since
    // enumerateZipAtURL gives no sign when it cannot open the file.
    const ZPFileContent file(url);
    found.isOpen = file.isOpen();
    if (!found.isOpen)
        return found;
    qsizetype remaining = names.size();
    ZPDocumentText::enumerateZipAtURL(url, [&](const QString &name, const std::optional<QByteArray> &data) {
        // The first entry of a name wins; a later duplicate is neither stored nor counted.
        if (!names.contains(name) || found.parts.contains(name))
            return true;
        found.parts.insert(name, data);
        // Returning false ends the walk. With three names, remaining goes 2, 1, 0 and the third
        // hit stops it; if an optional part is absent, the walk runs to the end of the container.
        return --remaining > 0;
    });
    return found;
}

// Why the main part of a container could not be had; empty when it is there.
QString containerProblem(const ContainerParts &container, const QString &mainPart)
{
    if (!container.isOpen)
        return QStringLiteral("The file could not be read.");
    // This test must precede the next one, because value() returns nullopt for an absent key as
    // well and the two cases need different messages.
    if (!container.parts.contains(mainPart)) {
        return QStringLiteral("The document has no readable %1: its ZIP container is truncated or damaged.")
            .arg(mainPart);
    }
    if (!container.parts.value(mainPart))
        return QStringLiteral("The document's %1 could not be unpacked: it is damaged or larger than 256 MB.")
            .arg(mainPart);
    return QString();
}

bool isEpubChapterName(const QString &name)
{
    const QString lowered = name.toLower();
    return lowered.endsWith(QLatin1String(".xhtml")) || lowered.endsWith(QLatin1String(".html"))
           || lowered.endsWith(QLatin1String(".htm"));
}

// Gives nullopt for bytes that are not valid UTF-8 instead of text with replacement characters.
std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString ZPDocumentText::wordTextFromXML(QByteArrayView xml)
{
    return wordText(xml);
}

QString ZPDocumentText::openDocumentTextFromXML(QByteArrayView xml)
{
    return openDocumentText(xml);
}

ZPDocumentText::Reading ZPDocumentText::wordTextFromURL(const QUrl &url)
{
    // This order sets the order of the result: body, footnotes, endnotes, however the container
    // stores them. Only the body is required.
    const QStringList names = {kWordBody, QStringLiteral("word/footnotes.xml"), QStringLiteral("word/endnotes.xml")};
    const ContainerParts container = containerParts(url, names);
    if (const QString problem = containerProblem(container, kWordBody); !problem.isEmpty())
        return {std::nullopt, problem};
    QStringList texts;
    for (const QString &name : names) {
        // An absent note part and one that could not be unpacked both give nullopt here and are
        // skipped without a problem being reported.
        const std::optional<QByteArray> part = container.parts.value(name);
        if (!part)
            continue;
        if (const QString text = wordText(*part); !text.isEmpty())
            texts.append(text);
    }
    // A document that was read but holds no text returns no text and an empty problem, which keeps
    // it apart from a failure.
    return {nonEmpty(texts.join(u'\n')), QString()};
}

ZPDocumentText::Reading ZPDocumentText::openDocumentTextFromURL(const QUrl &url)
{
    const ContainerParts container = containerParts(url, {kOpenDocumentContent});
    if (const QString problem = containerProblem(container, kOpenDocumentContent); !problem.isEmpty())
        return {std::nullopt, problem};
    // Dereferencing is valid because an empty problem means the part is present and has data.
    return {nonEmpty(openDocumentText(*container.parts.value(kOpenDocumentContent))), QString()};
}

std::optional<QString> ZPDocumentText::flatOpenDocumentTextFromURL(const QUrl &url)
{
    const ZPFileContent file(url);
    if (!file.isOpen())
        return std::nullopt;
    // A flat file is the XML itself, not a ZIP container, so its bytes go straight to the parser.
    return nonEmpty(openDocumentText(file.bytes()));
}

ZPDocumentText::Reading ZPDocumentText::epubReadingFromURL(const QUrl &url)
{
    // Checked first because a failed open would otherwise look like a book without chapters.
    if (!ZPFileContent(url).isOpen())
        return {std::nullopt, QStringLiteral("The file could not be read.")};
    QStringList chapters;
    qsizetype inflated = 0;
    bool isTooLarge = false;
    enumerateZipAtURL(url, [&](const QString &name, const std::optional<QByteArray> &data) {
        if (!data)
            return true;
        // The limit counts the unpacked size of each entry met, pictures and style sheets
        // included, so it is added up before the chapter names are sorted out.
        inflated += data->size();
        if (inflated > maxInflatedDocumentBytes) {
            isTooLarge = true;
            return false;
        }
        if (!isEpubChapterName(name))
            return true;
        // A chapter that is not valid UTF-8 is left out and the walk goes on with the next entry.
        const std::optional<QString> markup = strictUtf8(*data);
        if (!markup)
            return true;
        // Tags go before entities are decoded. The other way round, an escaped "&lt;b&gt;" would
        // become "<b>" and be stripped as a tag, though the reader of the book sees it as text.
        const QString text = ZPHtmlText::unescapeHTMLEntities(stripXMLTags(*markup)).trimmed();
        if (!text.isEmpty())
            chapters.append(text);
        return true;
    });
    if (isTooLarge) {
        // Chapters gathered before the limit are discarded, so a partial book is not returned as
        // whole. Shifting by 20 bits turns bytes into MB: 268435456 becomes 256.
        return {std::nullopt, QStringLiteral("The book unpacks to more than %1 MB; it is not read.")
                                  .arg(maxInflatedDocumentBytes >> 20)};
    }
    return {nonEmpty(chapters.join(u'\n')), QString()};
}
