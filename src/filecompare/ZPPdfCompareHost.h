#pragma once

#include "filecompare/ZPPDFCompareItem.h"
#include "filecompare/ZPPdfPageComparison.h"

#include <QList>
#include <QWidget>

class QStackedLayout;
class ZPCenteredMessageView;
class ZPLabel;
class ZPPdfPageListView;

// The comparison area of two PDFs compared page by page: the list of page
// pairs, above it a note for each side that could not be read, and a message
// in place of the list when neither side has a page.
class ZPPdfCompareHost : public QWidget
{
    Q_OBJECT

public:
    explicit ZPPdfCompareHost(QWidget *parent = nullptr);

    // A new pair: empties the list and prepares the previews of the pair.
    void beginComparison(const QString &leftPath, const QString &rightPath);
    // Rows classified so far, in page order, after those already shown.
    void appendPDFPages(const QList<ZPPDFCompareItem> &items);
    // What could not be read of each side, as sentences naming the files.
    void showSideProblems(const QString &leftProblem, const QString &rightProblem);
    // The comparison is complete: items is the whole list.
    void displayPDFPages(const QList<ZPPDFCompareItem> &items);
    void clearPDFPages();

    qint64 countOfKind(qint64 kind) const;
    QList<qint64> pdfPageKinds() const;
    // The next row of kind after the last jump, wrapping to the top; -1 when none.
    static qint64 nextRowOfKind(const QList<qint64> &kinds, qint64 after, qint64 kind);
    void jumpToNextPDFKind(qint64 kind);
    void revealPDFRow(qint64 row);

    ZPPdfPageListView *pageList() const { return m_list; }
    QString problemText() const;
    QString messageText() const;

private:
    void showListOrMessage();
    QString joinedProblems() const;

    ZPLabel *m_problems;
    ZPCenteredMessageView *m_messageView;
    ZPPdfPageListView *m_list;
    QStackedLayout *m_stack;
    QString m_leftProblem;
    QString m_rightProblem;
    bool m_complete = false;
    qint64 m_lastJumpRow = -1;
};
