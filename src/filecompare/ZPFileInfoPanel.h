#pragma once

#include "extract/ZPFileAttributeRow.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class ZPFileMeta;
class ZPLabel;

// One fact of the two files: its label and each side's value ("—" for none).
struct ZPInfoEntry {
    QString label;
    QString left;
    QString right;

    friend bool operator==(const ZPInfoEntry &, const ZPInfoEntry &) = default;
};

// The column beside a comparison that lists the facts of both files, one
// pair per fact, and marks every pair whose values differ.
class ZPFileInfoPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 256;

    explicit ZPFileInfoPanel(QWidget *parent = nullptr);

    void showEntries(const QString &title, const QList<ZPInfoEntry> &entries);
    QString title() const;
    QList<ZPInfoEntry> entries() const { return m_entries; }
    // Whether the pair at index is marked as different.
    bool isMarked(qsizetype index) const;

    static QList<ZPFileAttributeRow> basicRowsForMeta(const std::optional<ZPFileMeta> &meta);
    static QList<ZPInfoEntry> mergedInfoFromLeft(const QList<ZPFileAttributeRow> &left,
                                                 const QList<ZPFileAttributeRow> &right);
    static QString normalizedInfoValue(const QString &value);
    static bool infoValuesEqual(const QString &left, const QString &right);
    // 8 digits, an ellipsis and 6 digits for a long digest; "—" for none.
    static QString shortHash(const std::optional<QString> &digest);

private:
    QWidget *infoPairView(const ZPInfoEntry &entry);

    ZPLabel *m_title;
    QVBoxLayout *m_stack;
    QList<QWidget *> m_pairs;
    QList<ZPInfoEntry> m_entries;
};
