#include "filecompare/ZPInspectHost.h"

#include "filecompare/ZPInspectPane.h"
#include "ui/ZPBackgroundRunner.h"

#include <QHBoxLayout>

struct ZPInspectHost::Pair {
    ZPInspectSide left;
    ZPInspectSide right;
    std::optional<ZPArchivePairMarking> marking;
};

ZPInspectHost::ZPInspectHost(ZPBackgroundRunner *runner, QWidget *parent)
    : QWidget(parent)
    , m_runner(runner)
    , m_left(new ZPInspectPane(true, this))
    , m_right(new ZPInspectPane(false, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_left, 1);
    layout->addWidget(m_right, 1);
}

void ZPInspectHost::clear()
{
    m_leftURL.clear();
    m_rightURL.clear();
    m_leftSide.reset();
    m_rightSide.reset();
    m_marking.reset();
    m_left->showReading(QStringLiteral("File information"));
    m_right->showReading(QStringLiteral("File information"));
}

void ZPInspectHost::showPair(const QUrl &left, const QUrl &right)
{
    clear();
    m_leftURL = left;
    m_rightURL = right;
    m_left->showReading(QStringLiteral("Reading…"));
    m_right->showReading(QStringLiteral("Reading…"));
    m_runner->runAlongside(
        [left, right](const ZPTaskContext &context) {
            Pair pair;
            pair.left = ZPInspectSide::readURL(left);
            if (context.isStopped())
                return pair;
            pair.right = ZPInspectSide::readURL(right);
            if (!context.isStopped() && pair.left.listed && pair.right.listed)
                pair.marking = ZPArchivePairMarking::markEntries(pair.left.entries, pair.right.entries);
            return pair;
        },
        [this, left, right](Pair pair) {
            if (left == m_leftURL && right == m_rightURL)
                applyPair(std::move(pair));
        });
}

void ZPInspectHost::applyPair(Pair pair)
{
    m_marking = std::move(pair.marking);
    showSide(m_left, pair.left, pair.right, m_marking ? m_marking->left : QList<ZPEntryMark>());
    showSide(m_right, pair.right, pair.left, m_marking ? m_marking->right : QList<ZPEntryMark>());
    m_leftSide = std::move(pair.left);
    m_rightSide = std::move(pair.right);
    Q_EMIT pairShown();
}

void ZPInspectHost::showSide(ZPInspectPane *pane, const ZPInspectSide &side, const ZPInspectSide &other,
                             QList<ZPEntryMark> marks)
{
    if (side.listed) {
        pane->showEntries(side.title, side.entries, std::move(marks));
        return;
    }
    pane->showAttributes(side.title, side.attributeRows,
                         ZPInspectSide::differingRows(side.attributeRows, other.attributeRows));
}
