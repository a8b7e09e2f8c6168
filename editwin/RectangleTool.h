// Rectangle (P): the outline of the rectangle between the press and the release, or the
// whole of it while Shift is held. Its corners keep to the level, so a rectangle dragged
// past the edge is closed along it.
#pragma once

#include "EditIcons.h"
#include "ShapeTool.h"

class RectangleTool final : public ShapeTool {
public:
    using ShapeTool::ShapeTool;
    std::string StepName() const override { return "Rectangle"; }
    QString MenuText() const override { return QStringLiteral("Rec&tangle"); }
    Qt::Key Key() const override { return Qt::Key_P; }
    QString Tip() const override { return QStringLiteral("Rectangle (P): an outline; hold Shift to fill it"); }
    QImage Icon() const override { return RectanglePicture(); }

protected:
    std::vector<levelcells::Cell> ShapeCells(levelcells::Cell from, levelcells::Cell to,
                                             Qt::KeyboardModifiers shift) const override {
        return levelcells::RectangleCells(from, to, shift.testFlag(Qt::ShiftModifier));
    }
    levelcells::Cell Follow(levelcells::Cell cell) const override { return Clamped(cell); }
};
