/*
 * Decides from plain values alone, without a view, whether a click deselects the row under it.
 */
#include "duplicates/view/ZPGroupClickRule.h"

bool ZPGroupClickRule::deselectsClickedRow(bool rowIsSelected, qsizetype selectedRowCount, bool shiftHeld,
                                           bool controlHeld)
{
    if (!rowIsSelected || shiftHeld)
        return false;
    return controlHeld || selectedRowCount == 1;
}
