// Rectangular select (R): the drag spans the selection from the pressed cell to the cell
// under the pointer, kept inside the level. A click without a drag clears it; Esc during
// the drag gives back the selection there was before the press.
#pragma once

#include "EditIcons.h"
#include "EditTool.h"

class SelectTool final : public EditTool {
public:
    using EditTool::EditTool;
    std::string StepName() const override { return "Select"; }
    QString MenuText() const override { return QStringLiteral("&Rectangular Select"); }
    Qt::Key Key() const override { return Qt::Key_R; }
    QString Tip() const override { return QStringLiteral("Rectangular select (R): then copy, cut, delete or replace"); }
    QImage Icon() const override { return SelectPicture(); }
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
