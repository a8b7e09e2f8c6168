/*
 * Turns a press and the moves after it into painted cells or picks, through one routine that is
 * told where its line starts.
 */
#include "BrushTool.h"

void BrushTool::Press(const ToolPointer& pointer) {
    Stroke(pointer, pointer.cell);
}

void BrushTool::Drag(const ToolPointer& pointer) {
    // Passed by value, so Stroke can overwrite last_ and still know the line's start.
    Stroke(pointer, last_);
}

void BrushTool::Stroke(const ToolPointer& pointer, levelcells::Cell from) {
    last_ = pointer.cell;
    if (pointer.Shift == Qt::ControlModifier) {
        canvas_.PickAt(pointer.Button, pointer.cell);
        return;
    }
    // Ctrl+Shift ends here too, since the pick above needs Ctrl alone.
    if (pointer.Shift != Qt::NoModifier) return;
    const std::optional<int16_t> value = canvas_.PaintValue(pointer.Button);
    if (!value) return;
    std::vector<levelcells::Cell> cells = levelcells::LineCells(from, pointer.cell);
    // The line's first cell is the one the event before handled.
    if (cells.size() > 1) cells.erase(cells.begin() + 1);
    canvas_.PaintCells(cells, *value);
}
