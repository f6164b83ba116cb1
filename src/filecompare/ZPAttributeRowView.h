#pragma once

#include "extract/ZPFileAttributeRow.h"
#include "ui/ZPBoxView.h"

class ZPLabel;

// One attribute of a file in the inspect mode: its label above its value.
// A row whose value differs from the other file's sits in a tinted box with
// the value in gold.
class ZPAttributeRowView : public ZPBoxView
{
    Q_OBJECT

public:
    ZPAttributeRowView(const ZPFileAttributeRow &row, bool different, QWidget *parent = nullptr);

    bool isDifferent() const { return m_different; }
    QString label() const;
    QString value() const;

private:
    bool m_different;
    ZPLabel *m_label;
    ZPLabel *m_value;
};
