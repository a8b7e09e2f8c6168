// The brush (B): the press paints its cell with the value of the button, and every move
// with the button held paints the line from the cell of the event before (that cell left
// as that event made it) to its own, so a fast drag leaves no gaps. Ctrl picks instead, at the press and at every move while it is held;
// with Shift or Alt the brush writes nothing. A gesture begun with Ctrl is the brush's
// whatever tool is chosen.
#pragma once

#include "EditIcons.h"
#include "EditTool.h"

class BrushTool final : public EditTool {
public:
    using EditTool::EditTool;
    std::string StepName() const override { return "Paint"; }
    QString MenuText() const override { return QStringLiteral("&Brush"); }
    Qt::Key Key() const override { return Qt::Key_B; }
    QString Tip() const override { return QStringLiteral("Brush (B): paints with the tile of the button"); }
    QImage Icon() const override { return BrushPicture(); }
    void Press(const ToolPointer& pointer) override;
    void Drag(const ToolPointer& pointer) override;

private:
    void Stroke(const ToolPointer& pointer, levelcells::Cell from);
    levelcells::Cell last_;  // the cell of the event before, inside the level or not
};
