#pragma once

class QWidget;

// The standard editing commands of the menu bar, sent to the focused widget
// when it has them (line edits and text views do); Copy also copies the text
// selected in a label.
class ZPFocusedEditing
{
public:
    ZPFocusedEditing() = delete;

    // Runs the slot ("undo", "redo", "cut", "copy", "paste", "selectAll") of
    // the focused widget; false when nothing focused has it.
    static bool send(const char *slot);
    // Scrolls the focused text view so that its selection is centred.
    static bool centreSelectionInFocusedView();
};
