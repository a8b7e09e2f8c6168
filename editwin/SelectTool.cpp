/*
 * Turns a drag into a selection that follows the pointer on the canvas, with the state from the
 * press kept for Cancel.
 */
#include "SelectTool.h"

void SelectTool::Press(const ToolPointer& pointer) {
    if (active_ || pointer.Shift != Qt::NoModifier) return;
    before_ = canvas_.Selection();
    anchor_ = pointer.cell;
    active_ = true;
    moved_ = false;
}

void SelectTool::Drag(const ToolPointer& pointer) {
    if (!active_) return;
    const levelcells::Cell end = Clamped(pointer.cell);
    // Never reset during the gesture, so a drag that returns to the anchor still selects there.
    if (!(end == anchor_)) moved_ = true;
    if (moved_) canvas_.SetSelection(levelcells::CellRect::Spanning(anchor_, end));
}

void SelectTool::Release(const ToolPointer& pointer) {
    if (!active_) return;
    Drag(pointer);
    active_ = false;
    if (!moved_) canvas_.SetSelection({});
}

bool SelectTool::Cancel() {
    if (!active_) return false;
    active_ = false;
    canvas_.SetSelection(before_);
    return true;
}
