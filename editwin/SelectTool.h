// Rectangular select (R): the drag spans the selection from the pressed cell to the cell
// under the pointer, kept inside the level. A click without a drag clears it; Esc during
// the drag gives back the selection there was before the press.
#pragma once

#include "EditTool.h"

class SelectTool final : public EditTool {
public:
    using EditTool::EditTool;
    std::string StepName() const override { return "Select"; }
    void Press(const ToolPointer& pointer) override;
    void Drag(const ToolPointer& pointer) override;
    void Release(const ToolPointer& pointer) override;
    bool Cancel() override;

private:
    bool active_ = false;
    bool moved_ = false;
    levelcells::Cell anchor_;
    levelcells::CellRect before_;
};
