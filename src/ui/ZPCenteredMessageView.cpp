/*
 * Wraps a single label in a vertical layout and passes the message text to and from it.
 */
#include "ui/ZPCenteredMessageView.h"

#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QVBoxLayout>

ZPCenteredMessageView::ZPCenteredMessageView(QWidget *parent)
    : QWidget(parent)
    , m_message(new ZPLabel(QString(), this))
{
    m_message->setFont(ZPTheme::regularFontOfSize(13));
    m_message->setTextColor(ZPTheme::secondaryText());
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWrapping(4);
    auto *layout = new QVBoxLayout(this);
    // The spare height is split 1 to 2: with 300 left over, 100 goes above the label and 200
    // below.
    layout->addStretch(1);
    layout->addWidget(m_message);
    layout->addStretch(2);
}

void ZPCenteredMessageView::setMessage(const QString &message)
{
    m_message->setFullText(message);
}

QString ZPCenteredMessageView::message() const
{
    return m_message->fullText();
}
