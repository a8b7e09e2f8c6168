// Bucket fill (F): a press fills the 4-connected area of cells that hold the same value
// as the pressed one, in the plane being edited, with the value of the button.
#pragma once

#include "EditIcons.h"
#include "EditTool.h"

class FillTool final : public EditTool {
public:
    using EditTool::EditTool;
    std::string StepName() const override { return "Fill"; }
    QString MenuText() const override { return QStringLiteral("Bucket &Fill"); }
    Qt::Key Key() const override { return Qt::Key_F; }
    QString Tip() const override { return QStringLiteral("Bucket fill (F): fills the area of one tile"); }
    QImage Icon() const override { return FillPicture(); }
    void Press(const ToolPointer& pointer) override;
};
