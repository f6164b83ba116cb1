/*
 * Extracts the plain text of an RTF document in a single forward pass. The parser's loop sends
 * braces to a stack of group states, backslashes to the control reader and other bytes to a
 * buffer. Buffered bytes wait in m_bytes until text that is already Unicode arrives, the code page
 * changes or the input ends; only then are they decoded and appended to m_text, which keeps the
 * output in order. Formatting words have no effect, and groups marked as skipped add nothing.
 */
#include "extract/ZPRtfReader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// RTF limits a control word to 32 letters and its parameter to a signed
// 16-bit (in practice 32-bit) number; longer runs are not control words we
// interpret, so the reader stops collecting there.
constexpr qsizetype kMaxControlWordLetters = 32;
constexpr qsizetype kMaxParameterDigits = 10;
// The code page of documents that name none.
constexpr int kDefaultCodePage = 1252;

// Names are matched with their case and only as the first control word of a group; the same word
// later in a group skips nothing.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> names = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "fldinst", "themedata", "colorschememapping",
        "datastore", "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl",
        "mmathPr", "pgdsctbl", "userprops", "revtbl", "filetbl", "bkmkstart", "bkmkend", "private",
        "nonshppict", "shpinst", "objdata", "blipuid", "template", "operator", "author", "title",
        "subject", "keywords", "comment", "doccomm", "company", "category", "wgrffmtfilter", "pn",
        // The plain-table copy of nested tables, for readers that show no
        // nesting; the nested cells themselves are read.
        "nonesttables",
    };
    return names;
}

// Gives the text a control word stands for, or an empty string for a word that has none, which the
// caller takes as "not special". Cells end in a tab and rows in a line break, so a row of cells a
// and b reads "a", tab, "b", tab, newline.
QString specialCharacter(const QByteArray &word)
{
    static const QHash<QByteArray, QString> characters = {
        {"par", QStringLiteral("\n")},      {"line", QStringLiteral("\n")},     {"row", QStringLiteral("\n")},
        {"sect", QStringLiteral("\n")},     {"page", QStringLiteral("\n")},     {"tab", QStringLiteral("\t")},
        {"cell", QStringLiteral("\t")},     {"emdash", QStringLiteral("\u2014")}, {"endash", QStringLiteral("\u2013")},
        {"bullet", QStringLiteral("\u2022")}, {"lquote", QStringLiteral("\u2018")}, {"rquote", QStringLiteral("\u2019")},
        {"ldblquote", QStringLiteral("\u201C")}, {"rdblquote", QStringLiteral("\u201D")},
        {"emspace", QStringLiteral(" ")},   {"enspace", QStringLiteral(" ")},   {"qmspace", QStringLiteral(" ")},
    };
    return characters.value(word);
}

QByteArray codePageName(int codePage)
{
    if (codePage == 10000)
        return "macintosh";
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return "cp" + QByteArray::number(codePage);
}

// Settings that end with their group: a nested group starts with a copy of its parent's, and
// closing it brings the parent's back.
struct GroupState {
    int unicodeSkip = 1;       // characters that stand in for each \uN
    bool isSkipped = false;    // inside a destination without body text
};

class RtfParser
{
public:
    explicit RtfParser(QByteArrayView rtf) : m_rtf(rtf) { setCodePage(kDefaultCodePage); }

    QString run()
    {
        // The document ends with its outermost group; bytes after it are not text.
        while (m_position < m_rtf.size() && !m_isDocumentClosed) {
            const char byte = m_rtf[m_position++];
            switch (byte) {
            case '{': beginGroup(); break;
            case '}': endGroup(); break;
            case '\\': readControl(); break;
            // Bare line breaks only wrap the source and are not text. They leave m_isAtGroupStart
            // alone, so a destination word on the line after its brace is still recognised.
            case '\r':
            case '\n': break;
            default:
                m_isAtGroupStart = false;
                addByte(byte);
                break;
            }
        }
        // Bytes collected since the last flush would otherwise be lost.
        flushBytes();
        return m_text;
    }

private:
    GroupState &state()
    {
        if (m_groups.isEmpty())
            m_groups.append(GroupState{});
        return m_groups.last();
    }

    void beginGroup()
    {
        // Copying the parent's state keeps everything nested inside a skipped destination skipped
        // as well.
        m_groups.append(m_groups.isEmpty() ? GroupState{} : m_groups.last());
        m_isAtGroupStart = true;
        m_pendingSkip = 0;
    }

    void endGroup()
    {
        m_isAtGroupStart = false;
        if (!m_groups.isEmpty())
            m_groups.removeLast();
        m_isDocumentClosed = m_groups.isEmpty();
        m_pendingSkip = 0;
    }

    void setCodePage(int codePage)
    {
        // Bytes already collected belong to the old code page and must be decoded before the
        // decoder is replaced.
        flushBytes();
        QStringDecoder decoder(codePageName(codePage).constData());
        // A code page the decoder does not know falls back to Latin-1, which maps every byte to
        // some character.
        m_decoder = decoder.isValid() ? std::move(decoder) : QStringDecoder(QStringDecoder::Latin1);
    }

    void addByte(char byte)
    {
        if (state().isSkipped)
            return;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        // Bytes are gathered rather than decoded singly, so that a double-byte character written
        // as two \'xx escapes reaches the decoder whole.
        m_bytes.append(byte);
    }

    void addText(const QString &text)
    {
        if (state().isSkipped)
            return;
        // The waiting bytes come earlier in the document, so they go out first.
        flushBytes();
        m_text += text;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        m_text += m_decoder.decode(m_bytes);
        m_bytes.clear();
    }

    void readControl()
    {
        if (m_position >= m_rtf.size())
            return;
        const char next = m_rtf[m_position];
        if (!isAsciiLetter(next)) {
            ++m_position;
            readControlSymbol(next);
            return;
        }
        QByteArray word;
        while (m_position < m_rtf.size() && isAsciiLetter(m_rtf[m_position]) && word.size() < kMaxControlWordLetters)
            word.append(m_rtf[m_position++]);
        const std::optional<qint64> parameter = readParameter();
        // One space after a control word is its delimiter, not text; a second space would be kept.
        if (m_position < m_rtf.size() && m_rtf[m_position] == ' ')
            ++m_position;
        applyControlWord(word, parameter);
    }

    std::optional<qint64> readParameter()
    {
        const bool isNegative = m_position < m_rtf.size() && m_rtf[m_position] == '-';
        qsizetype index = m_position + (isNegative ? 1 : 0);
        qint64 value = 0;
        qsizetype digits = 0;
        while (index < m_rtf.size() && isAsciiDigit(m_rtf[index])) {
            // Digits past the tenth are consumed but not added, so the value stays at or below
            // 9999999999 and cannot overflow.
            if (digits < kMaxParameterDigits)
                value = value * 10 + (m_rtf[index] - '0');
            ++digits;
            ++index;
        }
        // Without digits the position stays put, so a lone "-" after a word is read as text.
        if (digits == 0)
            return std::nullopt;
        m_position = index;
        return isNegative ? -value : value;
    }

    void readControlSymbol(char symbol)
    {
        switch (symbol) {
        case '\'': readHexByte(); break;
        // Returns early to keep both flags for the control word that follows; the other symbols
        // clear them below.
        case '*': m_isStarred = m_isAtGroupStart; return;
        case '~': addText(QStringLiteral(" ")); break;
        case '_': addText(QStringLiteral("-")); break;
        case '-': break;
        case '\r':
        // The backslash before a line break makes it a paragraph end. For "\r\n" this handles the
        // first byte, and the main loop drops the second.
        case '\n': addText(QStringLiteral("\n")); break;
        case '{':
        case '}':
        case '\\': addByte(symbol); break;
        default: break;
        }
        m_isStarred = false;
        m_isAtGroupStart = false;
    }

    void readHexByte()
    {
        if (m_position + 2 > m_rtf.size())
            return;
        const int high = hexValue(m_rtf[m_position]);
        const int low = hexValue(m_rtf[m_position + 1]);
        m_position += 2;
        // \'e9 gives 14 * 16 + 9 = 233, which is "é" in code page 1252. Two characters that are
        // not both hex digits are consumed without adding anything.
        if (high >= 0 && low >= 0)
            addByte(char(high * 16 + low));
    }

    void applyControlWord(const QByteArray &word, std::optional<qint64> parameter)
    {
        // Both flags are cleared whatever the word is, since only the first word of a group can
        // name its destination.
        const bool isStarred = std::exchange(m_isStarred, false);
        const bool opensGroup = std::exchange(m_isAtGroupStart, false);
        // A starred destination is skipped whatever its name, as RTF marks this way the groups a
        // reader may ignore.
        if (opensGroup && (isStarred || skippedDestinations().contains(word))) {
            state().isSkipped = true;
            return;
        }
        if (word == "bin") {
            // The raw bytes after \bin may contain braces and backslashes, so they are jumped over
            // unparsed. A negative length counts as 0, and one past the end stops at the end.
            m_position = std::min<qint64>(m_rtf.size(), m_position + std::max<qint64>(0, parameter.value_or(0)));
        } else if (word == "u" && parameter) {
            addUnicode(*parameter);
        } else if (word == "uc") {
            state().unicodeSkip = int(std::clamp<qint64>(parameter.value_or(1), 0, 16));
        } else if (word == "ansicpg" && parameter) {
            setCodePage(int(std::clamp<qint64>(*parameter, 0, std::numeric_limits<int>::max())));
        } else if (word == "mac") {
            setCodePage(10000);
        } else if (word == "pc") {
            setCodePage(437);
        } else if (word == "pca") {
            setCodePage(850);
        } else if (const QString special = specialCharacter(word); !special.isEmpty()) {
            addText(special);
        }
    }

    void addUnicode(qint64 parameter)
    {
        const char16_t unit = char16_t(parameter < 0 ? parameter + 65536 : parameter);
        addText(QString(QChar(unit)));
        m_pendingSkip = state().unicodeSkip;
    }

    static bool isAsciiLetter(char byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }
    static bool isAsciiDigit(char byte) { return byte >= '0' && byte <= '9'; }
    static int hexValue(char byte)
    {
        if (isAsciiDigit(byte))
            return byte - '0';
        if (byte >= 'a' && byte <= 'f')
            return byte - 'a' + 10;
        if (byte >= 'A' && byte <= 'F')
            return byte - 'A' + 10;
        return -1;
    }

    // Only a view: the caller's bytes must outlive the parser.
    QByteArrayView m_rtf;
    qsizetype m_position = 0;
    QList<GroupState> m_groups;
    QStringDecoder m_decoder;
    QByteArray m_bytes;
    QString m_text;
    int m_pendingSkip = 0;
    bool m_isStarred = false;       // "\*" opened the current group
    bool m_isAtGroupStart = false;  // nothing but "\*" read since the last "{"
    bool m_isDocumentClosed = false;
};

} // namespace

// Input must start with "{\rtf" at its very first byte, otherwise there is no result. An RTF
// document without text gives an empty string instead, so callers can tell the two apart.
std::optional<QString> ZPRtfReader::plainText(QByteArrayView rtf)
{
    if (!rtf.startsWith("{\\rtf"))
        return std::nullopt;
    return RtfParser(rtf).run();
}
