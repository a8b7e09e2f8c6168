// Bucket fill (F): a press fills the 4-connected area of cells that hold the same value
// as the pressed one, in the plane being edited, with the value of the button.
#pragma once

#include "EditTool.h"

class FillTool final : public EditTool {
public:
    using EditTool::EditTool;
    std::string StepName() const override { return "Fill"; }
    void Press(const ToolPointer& pointer) override;
};
