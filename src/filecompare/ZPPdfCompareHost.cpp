/*
 * Carries the comparison area through one comparison at a time. beginComparison resets everything
 * and hands both paths to the list, appendPDFPages adds rows while pages are still being
 * classified, and displayPDFPages ends the run with the whole list. A stacked layout shows either
 * the list or a message, and showListOrMessage picks one from the row count and m_complete. Jumps
 * by kind start from m_lastJumpRow, which revealPDFRow moves.
 */
#include "filecompare/ZPPdfCompareHost.h"

#include "filecompare/ZPPdfPageListView.h"
#include "ui/ZPCenteredMessageView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QStackedLayout>
#include <QStringList>

#include <algorithm>
#include <QVBoxLayout>

ZPPdfCompareHost::ZPPdfCompareHost(QWidget *parent)
    : QWidget(parent)
    , m_problems(new ZPLabel(QString(), this))
    , m_messageView(new ZPCenteredMessageView(this))
    , m_list(new ZPPdfPageListView(this))
{
    m_problems->setFont(ZPTheme::regularFontOfSize(12));
    m_problems->setTextColor(ZPTheme::danger());
    m_problems->setWrapping(4);
    m_problems->hide();
    m_stack = new QStackedLayout;
    // A stacked layout makes the first widget added the current one, so the list shows until a
    // message replaces it.
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_messageView);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_problems);
    column->addLayout(m_stack, 1);
}

void ZPPdfCompareHost::beginComparison(const QString &leftPath, const QString &rightPath)
{
    clearPDFPages();
    m_list->setDocuments(leftPath, rightPath);
}

void ZPPdfCompareHost::appendPDFPages(const QList<ZPPDFCompareItem> &items)
{
    m_list->appendItems(items);
    showListOrMessage();
}

void ZPPdfCompareHost::showSideProblems(const QString &leftProblem, const QString &rightProblem)
{
    m_leftProblem = leftProblem;
    m_rightProblem = rightProblem;
    const QString text = joinedProblems();
    m_problems->setFullText(text);
    // The note shows only above rows. displayPDFPages calls this method again with the stored
    // texts, once the row count is final.
    m_problems->setVisible(!text.isEmpty() && m_list->rowCount() > 0);
    showListOrMessage();
}

void ZPPdfCompareHost::displayPDFPages(const QList<ZPPDFCompareItem> &items)
{
    m_complete = true;
    // The rows already shown must be the start of items: with 10 shown out of 12, mid(10) adds the
    // last 2, and with all 12 shown it adds none.
    m_list->appendItems(items.mid(m_list->rowCount()));
    m_lastJumpRow = -1;
    showSideProblems(m_leftProblem, m_rightProblem);
}

void ZPPdfCompareHost::clearPDFPages()
{
    m_list->clear();
    m_lastJumpRow = -1;
    m_complete = false;
    m_leftProblem.clear();
    m_rightProblem.clear();
    m_problems->setFullText(QString());
    m_problems->hide();
    m_messageView->setMessage(QString());
    m_stack->setCurrentWidget(m_list);
}

// With no page on either side there is no list: the area names the reasons.
void ZPPdfCompareHost::showListOrMessage()
{
    // Before completion an empty list may only mean that no row is ready yet, so the message waits
    // for m_complete.
    if (m_list->rowCount() > 0 || !m_complete) {
        m_stack->setCurrentWidget(m_list);
        return;
    }
    const QString reasons = joinedProblems();
    m_messageView->setMessage(reasons.isEmpty() ? QStringLiteral("Neither document has any pages.") : reasons);
    // The message already holds the same problem texts, so the note would repeat them.
    m_problems->hide();
    m_stack->setCurrentWidget(m_messageView);
}

QString ZPPdfCompareHost::joinedProblems() const
{
    QStringList problems;
    for (const QString &problem : {m_leftProblem, m_rightProblem}) {
        if (!problem.isEmpty())
            problems.append(problem);
    }
    return problems.join(u'\n');
}

qint64 ZPPdfCompareHost::countOfKind(qint64 kind) const
{
    return std::count_if(m_list->items().cbegin(), m_list->items().cend(),
                         [kind](const ZPPDFCompareItem &item) { return item.kind == kind; });
}

QList<qint64> ZPPdfCompareHost::pdfPageKinds() const
{
    QList<qint64> kinds;
    kinds.reserve(m_list->rowCount());
    for (const ZPPDFCompareItem &item : m_list->items())
        kinds.append(item.kind);
    return kinds;
}

// One pass returns the first match beyond after and remembers the first match of all for the wrap.
// For kinds {1, 2, 1} and kind 1, after 0 gives 2 and after 2 gives 0; a sole match gives itself
// again.
qint64 ZPPdfCompareHost::nextRowOfKind(const QList<qint64> &kinds, qint64 after, qint64 kind)
{
    if (kind == 0)
        return -1;
    qint64 first = -1;
    for (qint64 row = 0; row < kinds.size(); ++row) {
        if (kinds.at(row) != kind)
            continue;
        if (row > after)
            return row;
        if (first < 0)
            first = row;
    }
    return first;
}

void ZPPdfCompareHost::jumpToNextPDFKind(qint64 kind)
{
    // Without a match the row is -1, which revealPDFRow refuses, so m_lastJumpRow stays where it
    // was.
    revealPDFRow(nextRowOfKind(pdfPageKinds(), m_lastJumpRow, kind));
}

void ZPPdfCompareHost::revealPDFRow(qint64 row)
{
    if (row < 0 || row >= m_list->rowCount())
        return;
    m_lastJumpRow = row;
    m_list->revealRow(row);
}

QString ZPPdfCompareHost::problemText() const
{
    return m_problems->fullText();
}

QString ZPPdfCompareHost::messageText() const
{
    return m_stack->currentWidget() == m_messageView ? m_messageView->message() : QString();
}
