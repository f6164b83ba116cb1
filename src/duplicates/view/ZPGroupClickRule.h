#pragma once

#include <QtGlobal>

// How a click on a row of the group list changes its selection. A click on
// a row that is already selected, without Shift, takes that row out of the
// selection when Control is held or when it is the only selected row; every
// other click behaves as usual in a list that allows several rows.
class ZPGroupClickRule
{
public:
    ZPGroupClickRule() = delete;

    static bool deselectsClickedRow(bool rowIsSelected, qsizetype selectedRowCount, bool shiftHeld, bool controlHeld);
};
