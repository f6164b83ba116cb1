/*
 * Shows a path in a label inside a rounded box and makes the whole box behave like one button. The
 * label lets mouse events through, so press and release both reach the bar, and the release
 * decides whether chooseHandler runs.
 */
#include "ui/ZPPathBarView.h"

#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QMouseEvent>

namespace {

constexpr qreal kCornerRadius = 10;
constexpr int kTextInset = 12;

} // namespace

ZPPathBarView::ZPPathBarView(QWidget *parent)
    : ZPBoxView(ZPTheme::inputFill(), kCornerRadius, parent)
    , m_field(ZPThemeFactory::labelWithString(QString(), 12, QFont::Normal, ZPTheme::tertiaryText(), this))
{
    setBorderColor(ZPTheme::separator());
    setCursor(Qt::PointingHandCursor);
    m_field->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setPathText(QString());
}

void ZPPathBarView::setPathText(const QString &path)
{
    m_path = path;
    // The prompt goes into the label only; m_path stays empty, so path() does not return it.
    m_field->setFullText(path.isEmpty() ? QStringLiteral("Choose a path…") : path);
    m_field->setTextColor(path.isEmpty() ? ZPTheme::tertiaryText() : ZPTheme::primaryText());
}

void ZPPathBarView::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ZPPathBarView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the bar calls the click off. The handler is optional, and calling an empty
    // std::function would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && chooseHandler)
        chooseHandler();
}

void ZPPathBarView::resizeEvent(QResizeEvent *event)
{
    ZPBoxView::resizeEvent(event);
    const int height = m_field->sizeHint().height();
    // Centres the label at its natural height: in a bar 32 high, a label 15 high starts at (32 -
    // 15) / 2 = 8.
    m_field->setGeometry(kTextInset, (this->height() - height) / 2, width() - 2 * kTextInset, height);
}
