/*
 * Appends JSON tokens to the caller's buffer without a tree or a nesting stack; two flags settle
 * the punctuation. Keys, values and opening brackets call separate first. m_needsComma is set
 * after a value or closing bracket and cleared by an opening one, and m_afterKey marks that the
 * next token is a key's value. Balancing brackets and giving each object member a key is left to
 * the caller.
 */
#include "cli/ZPJsonWriter.h"

#include "foldercompare/ZPFileName.h"

#include <algorithm>

void ZPJsonWriter::separate()
{
    // m_needsComma may still be set from the member before: in {"a":1,"b":2} it is true when 2 is
    // written, and only this early return keeps a comma out after "b":.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_needsComma)
        m_out.append(',');
}

void ZPJsonWriter::key(const char *name)
{
    separate();
    // The name is not escaped, so it must hold no quote, backslash or control character.
    m_out.append('"').append(name).append("\":");
    m_afterKey = true;
}

void ZPJsonWriter::string(QStringView text)
{
    separate();
    appendEscaped(m_out, text);
    m_needsComma = true;
}

void ZPJsonWriter::nullableString(const std::optional<QString> &text)
{
    if (text)
        string(*text);
    else
        null();
}

void ZPJsonWriter::number(qint64 value)
{
    separate();
    m_out.append(QByteArray::number(value));
    m_needsComma = true;
}

void ZPJsonWriter::boolean(bool value)
{
    separate();
    m_out.append(value ? "true" : "false");
    m_needsComma = true;
}

void ZPJsonWriter::null()
{
    separate();
    m_out.append("null");
    m_needsComma = true;
}

// `json` must be one complete value; it is not checked.
void ZPJsonWriter::rawValue(const QByteArray &json)
{
    separate();
    m_out.append(json);
    m_needsComma = true;
}

void ZPJsonWriter::appendEscaped(QByteArray &out, QStringView text)
{
    static const char kHexDigits[] = "0123456789abcdef";
    out.append('"');
    // A name's undecodable bytes (see ZPFileName) read as "\xHH", never as
    // one replacement character that two different names would share.
    const QByteArray utf8 = ZPFileName::hasUndecodableBytes(text) ? ZPFileName::escaped(text).toUtf8() : text.toUtf8();
    // Text with nothing to escape is appended in one piece. The unsigned cast matters: as signed
    // chars, the UTF-8 bytes from 0x80 up would be negative and count as control characters.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char byte) {
        const auto unit = static_cast<unsigned char>(byte);
        return unit >= 0x20 && unit != '"' && unit != '\\';
    });
    if (plain) {
        out.append(utf8).append('"');
        return;
    }
    for (const char byte : utf8) {
        const auto unit = static_cast<unsigned char>(byte);
        switch (unit) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (unit < 0x20) {
                const char escape[] = {'\\', 'u', '0', '0', kHexDigits[unit >> 4], kHexDigits[unit & 0xF]};
                out.append(escape, sizeof escape);
            } else {
                out.append(byte);
            }
        }
    }
    out.append('"');
}
