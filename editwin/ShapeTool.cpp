/*
 * Holds one shape gesture from press to release: the value and plane are fixed at the press, while
 * the end cell and modifiers follow the pointer. Until the release the shape is only written into
 * the level given to Preview.
 */
#include "ShapeTool.h"

#include "Level.h"

void ShapeTool::Press(const ToolPointer& pointer) {
    if (active_) return;  // a second button during the gesture changes nothing
    if (pointer.Shift & ~Qt::KeyboardModifiers(Qt::ShiftModifier)) return;  // Ctrl picks (the brush's), Alt draws nothing
    const std::optional<int16_t> value = canvas_.PaintValue(pointer.Button);
    if (!value) return;
    value_ = *value;
    infoPlane_ = canvas_.EditsInfo();
    anchor_ = end_ = Follow(pointer.cell);
    shift_ = pointer.Shift;
    active_ = true;
    canvas_.PreviewChanged();
}

void ShapeTool::Drag(const ToolPointer& pointer) {
    if (!active_) return;
    const levelcells::Cell end = Follow(pointer.cell);
    // Moves within one cell leave the shape as it is, so only a new cell or modifier asks for a
    // new preview.
    if (end == end_ && pointer.Shift == shift_) return;
    end_ = end;
    shift_ = pointer.Shift;
    canvas_.PreviewChanged();
}

void ShapeTool::Release(const ToolPointer& pointer) {
    if (!active_) return;
    end_ = Follow(pointer.cell);
    shift_ = pointer.Shift;
    // Cleared before painting, so that a Preview call from then on adds nothing.
    active_ = false;
    const std::vector<levelcells::Cell> cells = ShapeCells(anchor_, end_, shift_);
    canvas_.PaintCells(cells, value_);
}

bool ShapeTool::Cancel() {
    if (!active_) return false;
    active_ = false;
    canvas_.PreviewChanged();
    return true;
}

void ShapeTool::Preview(Level& shown) const {
    if (active_) WriteInto(shown, infoPlane_, ShapeCells(anchor_, end_, shift_), value_);
}
