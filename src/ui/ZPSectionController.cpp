/*
 * Builds a page with a header above a stack that shows either the empty state or the content
 * widget. Path bars are optional: addPathBarPair creates both in the header and has to run before
 * setPathTexts, which writes to them. Choices start from the empty state's button, which leads to
 * chooseFromEmptyState(), or from a bar, which calls the given callback.
 */
#include "ui/ZPSectionController.h"

#include "ui/ZPEmptyStateView.h"
#include "ui/ZPPathBarView.h"
#include "ui/ZPSectionPage.h"
#include "ui/ZPTheme.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kTopMargin = 40;
constexpr int kSideMargin = 20;
constexpr int kPathBarHeight = 32;
constexpr int kPathBarSpacing = 12;

} // namespace

ZPSectionController::ZPSectionController(const QString &sectionTitle, const QString &emptyText,
                                         const QString &chooseTitle, QWidget *parent)
    : QWidget(parent)
    , m_sectionTitle(sectionTitle)
    , m_header(new QVBoxLayout)
    , m_stack(new QStackedLayout)
    , m_emptyState(new ZPEmptyStateView(emptyText, chooseTitle, [this] { chooseFromEmptyState(); }, this))
    , m_content(new QWidget(this))
{
    ZPSectionPage::fillBackground(this, ZPTheme::contentBackground());
    m_header->setContentsMargins(0, 0, 0, 0);
    // A stacked layout makes the first widget added the current one, so a new page starts with the
    // empty state.
    m_stack->addWidget(m_emptyState);
    m_stack->addWidget(m_content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, kSideMargin);
    // Header and stack were created without a parent; adding them passes them to the page's
    // layout, which then owns them. The stretch gives spare height to the stack.
    layout->addLayout(m_header);
    layout->addLayout(m_stack, 1);
}

bool ZPSectionController::isShowingEmptyState() const
{
    // The stack itself is the record of what is shown, so there is no separate flag to keep in
    // step.
    return m_stack->currentWidget() == m_emptyState;
}

void ZPSectionController::addPathBarPair(std::function<void(bool left)> choose)
{
    m_leftBar = new ZPPathBarView(this);
    m_rightBar = new ZPPathBarView(this);
    m_leftBar->setFixedHeight(kPathBarHeight);
    m_rightBar->setFixedHeight(kPathBarHeight);
    // Each bar keeps its own copy of the callback, since the parameter is gone once this method
    // returns. The argument is true for the left bar and false for the right.
    m_leftBar->chooseHandler = [choose] { choose(true); };
    m_rightBar->chooseHandler = [choose] { choose(false); };
    auto *bars = new QHBoxLayout;
    bars->setSpacing(kPathBarSpacing);
    bars->addWidget(m_leftBar);
    bars->addWidget(m_rightBar);
    m_header->addLayout(bars);
}

void ZPSectionController::setPathTexts(const QString &left, const QString &right)
{
    m_leftBar->setPathText(left);
    m_rightBar->setPathText(right);
}

void ZPSectionController::showEmptyState()
{
    m_stack->setCurrentWidget(m_emptyState);
}

void ZPSectionController::showContent()
{
    m_stack->setCurrentWidget(m_content);
}

void ZPSectionController::showTitle(const QString &title) const
{
    // The handler is optional; while none is set, the title is dropped.
    if (titleHandler)
        titleHandler(title);
}
