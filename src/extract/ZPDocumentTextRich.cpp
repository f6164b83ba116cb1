/*
 * Reads RTF files, RTFD packages and legacy Word documents. The first eight bytes decide whether a
 * file is opened in full; the RTF reader is then tried, and after it the external antiword
 * program. A result without text counts as a failure, and the caller's kind is written only when
 * text is returned.
 */
#include "extract/ZPDocumentText.h"

#include "extract/ZPFileContent.h"
#include "extract/ZPRtfReader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// antiword reads a document in well under a second; one that takes longer
// than this is stuck, and the reader declines the file.
constexpr int kLegacyWordToolTimeoutMs = 60'000;
// The compound-file signature that begins every legacy Word document.
constexpr char kCompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The RTF file inside an RTFD package, or the file itself.
QString rtfPathFor(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QDir(path).filePath(QStringLiteral("TXT.rtf"));
    return path;
}

std::optional<QString> legacyWordText(const QString &path, QByteArrayView head)
{
    // The length is given because the signature is raw bytes, not a string to be measured up to
    // its terminator.
    if (!head.startsWith(QByteArrayView(kCompoundFileSignature, 8)))
        return std::nullopt;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("antiword"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProgram(tool);
    // Asks for UTF-8 output, which the decoding at the end relies on.
    process.setArguments({QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), path});
    process.start(QIODevice::ReadOnly);
    // Also false when the program could not be started. After kill() the second wait lets the
    // process end before its QProcess is destroyed. Output is buffered during the wait, so a long
    // document does not block on a full pipe.
    if (!process.waitForFinished(kLegacyWordToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool isHtmlExtension(const QString &extension)
{
    return extension == QLatin1String("html") || extension == QLatin1String("htm")
           || extension == QLatin1String("xhtml") || extension == QLatin1String("webarchive");
}

// The label for a document read by antiword: "docm" gives "DOCX", "doc" gives "DOC", no extension
// gives "Document" and another such as "dot" gives "DOT".
QString kindForExtension(const QString &extension)
{
    if (extension == QLatin1String("docx") || extension == QLatin1String("docm"))
        return QStringLiteral("DOCX");
    if (extension == QLatin1String("doc"))
        return QStringLiteral("DOC");
    if (extension.isEmpty())
        return QStringLiteral("Document");
    return extension.toUpper();
}

} // namespace

std::optional<QString> ZPDocumentText::attributedTextFromURL(const QUrl &url, const QString &suggestedExtension,
                                                             QString *kind)
{
    // HTML is declined even if its content begins like RTF.
    if (isHtmlExtension(suggestedExtension) || isHTMLURL(url))
        return std::nullopt;
    const QString path = rtfPathFor(url.toLocalFile());
    // Only what begins as RTF or as a legacy Word document is read whole.
    const QByteArray head = ZPFileContent::leadingBytes(path, 8);
    if (!head.startsWith("{\\rtf") && !head.startsWith(QByteArrayView(kCompoundFileSignature, 8)))
        return std::nullopt;
    const ZPFileContent file(path);
    if (!file.isOpen())
        return std::nullopt;
    // RTF without text falls through to legacyWordText, which turns it down for lack of the
    // signature, so the result is nullopt.
    if (std::optional<QString> text = ZPRtfReader::plainText(file.bytes()); text && !text->isEmpty()) {
        if (kind)
            *kind = QStringLiteral("RTF");
        return text;
    }
    if (std::optional<QString> text = legacyWordText(path, file.bytes()); text && !text->isEmpty()) {
        if (kind)
            *kind = kindForExtension(suggestedExtension);
        return text;
    }
    return std::nullopt;
}
