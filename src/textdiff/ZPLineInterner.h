#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

// Gives every distinct comparison key of a set of lines one small integer, so
// that alignment compares integers instead of strings. Each line is normalised
// once, with the ignore options captured when the interner is made. The lines
// handed to intern() must outlive the interner: keys that are the lines
// themselves are not copied.
class ZPLineInterner
{
public:
    ZPLineInterner(bool ignoreWhitespace, bool ignoreCase, qsizetype expectedLineCount);

    // The comparison key of a line under the given options.
    static QString keyOf(const QString &line, bool ignoreWhitespace, bool ignoreCase);

    // One id per line; equal keys get equal ids across every call.
    std::vector<quint32> intern(const QStringList &lines);
    // The ids of lines[begin, end) without adding keys: a line whose key was
    // never interned gets absentId(). Only reads, so several threads may look
    // up at once.
    std::vector<quint32> lookUp(const QStringList &lines, qsizetype begin, qsizetype end) const;

    quint32 distinctCount() const { return quint32(m_keys.size()); }
    quint32 absentId() const { return distinctCount(); }

private:
    quint32 idOf(const QString &line);
    QString normalised(const QString &line) const;
    void grow();

    struct Slot {
        quint32 hash = 0;
        quint32 idPlusOne = 0;  // 0: empty slot
    };

    bool m_ignoreWhitespace;
    bool m_ignoreCase;
    std::vector<const QString *> m_keys;
    std::deque<QString> m_normalisedKeys;  // stable storage for keys that are not the lines
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};
