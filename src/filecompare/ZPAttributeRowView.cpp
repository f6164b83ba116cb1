/*
 * Builds one label-over-value row whose look is fixed at construction by whether the value
 * differs. Nothing updates it later, so a changed value needs a new row.
 */
#include "filecompare/ZPAttributeRowView.h"

#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QVBoxLayout>

namespace {

constexpr int kValueLines = 20;

} // namespace

// The box is transparent for an equal value. Both labels are children of the row, so Qt deletes
// them with it.
ZPAttributeRowView::ZPAttributeRowView(const ZPFileAttributeRow &row, bool different, QWidget *parent)
    : ZPBoxView(different ? ZPTheme::diffModified() : QColor(Qt::transparent), 6, parent)
    , m_different(different)
    , m_label(new ZPLabel(row.label, this))
    , m_value(new ZPLabel(row.value.isEmpty() ? QStringLiteral("\u2014") : row.value, this))
{
    m_label->setFont(ZPTheme::regularFontOfSize(11));
    m_label->setTextColor(ZPTheme::tertiaryText());
    m_value->setFont(ZPTheme::mediumFontOfSize(12));
    m_value->setTextColor(different ? ZPTheme::goldFill() : ZPTheme::primaryText());
    m_value->setWrapping(kValueLines);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    // Only the tinted box needs space inside its edge; a plain row stays flush with its
    // surroundings.
    if (different)
        layout->setContentsMargins(8, 6, 8, 6);
    else
        layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
}

QString ZPAttributeRowView::label() const
{
    return m_label->fullText();
}

QString ZPAttributeRowView::value() const
{
    return m_value->fullText();
}
