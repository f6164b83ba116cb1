#pragma once

#include "filecompare/ZPArchivePairMarking.h"
#include "filecompare/ZPInspectSide.h"

#include <QUrl>
#include <QWidget>

#include <optional>

class ZPBackgroundRunner;
class ZPInspectPane;

// The inspect mode: two panes side by side, each with an archive's entries
// or a file's attributes. Both sides are read in the background; two
// archives are then compared entry by entry and two attribute lists row by
// row, and the differences are marked on both sides.
class ZPInspectHost : public QWidget
{
    Q_OBJECT

public:
    // Work runs alongside the runner's current request and is dropped with it.
    ZPInspectHost(ZPBackgroundRunner *runner, QWidget *parent = nullptr);

    void showPair(const QUrl &left, const QUrl &right);
    void clear();

    ZPInspectPane *pane(bool isLeft) const { return isLeft ? m_left : m_right; }
    // The sides as read, none while they are being read.
    const std::optional<ZPInspectSide> &side(bool isLeft) const { return isLeft ? m_leftSide : m_rightSide; }
    // The entry comparison of two listed archives; none otherwise.
    const std::optional<ZPArchivePairMarking> &marking() const { return m_marking; }

Q_SIGNALS:
    // Both sides were read and are shown.
    void pairShown();

private:
    struct Pair;
    void applyPair(Pair pair);
    void showSide(ZPInspectPane *pane, const ZPInspectSide &side, const ZPInspectSide &other,
                  QList<ZPEntryMark> marks);

    ZPBackgroundRunner *m_runner;
    ZPInspectPane *m_left;
    ZPInspectPane *m_right;
    QUrl m_leftURL;
    QUrl m_rightURL;
    std::optional<ZPInspectSide> m_leftSide;
    std::optional<ZPInspectSide> m_rightSide;
    std::optional<ZPArchivePairMarking> m_marking;
};
