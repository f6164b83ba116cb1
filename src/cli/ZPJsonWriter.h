#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Writes JSON text straight into a byte buffer. Used where a document is too
// large to build as QJsonValue objects first (every row of a long comparison).
class ZPJsonWriter
{
public:
    explicit ZPJsonWriter(QByteArray &out) : m_out(out) {}

    void beginObject() { separate(); m_out.append('{'); m_needsComma = false; }
    void endObject() { m_out.append('}'); m_needsComma = true; }
    void beginArray() { separate(); m_out.append('['); m_needsComma = false; }
    void endArray() { m_out.append(']'); m_needsComma = true; }

    void key(const char *name);
    void string(QStringView text);
    void nullableString(const std::optional<QString> &text);
    void number(qint64 value);
    void boolean(bool value);
    void null();
    // A value written elsewhere (by another writer), appended as it is.
    void rawValue(const QByteArray &json);

    static void appendEscaped(QByteArray &out, QStringView text);

private:
    void separate();

    QByteArray &m_out;
    bool m_needsComma = false;
    bool m_afterKey = false;
};
