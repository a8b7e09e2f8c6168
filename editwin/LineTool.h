// Line (L): the cells of the line between the press and the release, by the same rule as
// vortale's line. Only its cells inside the level are written, so a line dragged past the
// edge keeps its direction.
#pragma once

#include "EditIcons.h"
#include "ShapeTool.h"

class LineTool final : public ShapeTool {
public:
    using ShapeTool::ShapeTool;
    std::string StepName() const override { return "Line"; }
    QString MenuText() const override { return QStringLiteral("&Line"); }
    Qt::Key Key() const override { return Qt::Key_L; }
    QString Tip() const override { return QStringLiteral("Line (L)"); }
    QImage Icon() const override { return LinePicture(); }

protected:
    std::vector<levelcells::Cell> ShapeCells(levelcells::Cell from, levelcells::Cell to, Qt::KeyboardModifiers) const override {
        return levelcells::LineCells(from, to);
    }
};
