// What the line (L) and the rectangle (P) share: the press sets the first cell, the drag
// moves the second while the shape is shown over the level, and the release writes it
// with the value of the button that was pressed. Esc drops the shape unwritten.
#pragma once

#include <vector>

#include "EditTool.h"

class ShapeTool : public EditTool {
public:
    using EditTool::EditTool;
    void Press(const ToolPointer& pointer) override;
    void Drag(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    bool Cancel() override;
    bool Previewing() const override { return active_; }
    void Preview(Level& shown) const override;

protected:
    // The cells of the shape from `from` to `to`; shift holds the modifiers held at the time.
    virtual std::vector<levelcells::Cell> ShapeCells(levelcells::Cell from, levelcells::Cell to,
                                                     Qt::KeyboardModifiers shift) const = 0;
    // Where the second cell goes for a pointer on `cell`.
    virtual levelcells::Cell Follow(levelcells::Cell cell) const { return cell; }

private:
    bool active_ = false;
    bool infoPlane_ = false;
    int16_t value_ = 0;
    Qt::KeyboardModifiers shift_;
    levelcells::Cell anchor_, end_;
};
