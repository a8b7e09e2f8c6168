/*
 * Presses and moves update one shared cell, from which the preview, the outline and the placed
 * block all take their position.
 */
#include "StampTool.h"

void StampTool::Press(const ToolPointer& pointer) {
    // PlaceBlock below writes at at_, so the pressed cell must be taken first.
    Hover(pointer);
    if (pointer.Button == Qt::LeftButton && pointer.Shift == Qt::NoModifier) canvas_.PlaceBlock(block_, at_);
}

void StampTool::Hover(const ToolPointer& pointer) {
    if (pointer.cell == at_) return;
    at_ = pointer.cell;
    canvas_.PreviewChanged();
}

void StampTool::Preview(Level& shown) const { block_.WriteInto(shown, at_); }

levelcells::CellRect StampTool::Outline() const { return {at_.x, at_.y, block_.width, block_.height}; }
