// The stamp that Paste makes of a copied block: it follows the pointer with its top-left
// cell under it, shown over the level, and each left click writes it there (both planes,
// objects with their values). It stays for more clicks until Esc or another tool.
#pragma once

#include "CellBlock.h"
#include "EditTool.h"

class StampTool final : public EditTool {
public:
    StampTool(ToolCanvas& canvas, CellBlock block, levelcells::Cell at)
        : EditTool(canvas), block_(std::move(block)), at_(at) {}
    std::string StepName() const override { return "Paste"; }
    QString MenuText() const override { return {}; }
    Qt::Key Key() const override { return Qt::Key_unknown; }
    QString Tip() const override { return {}; }
    QImage Icon() const override { return {}; }
    void Press(const ToolPointer& pointer) override;
    void Drag(const ToolPointer& pointer) override { Hover(pointer); }
    void Hover(const ToolPointer& pointer) override;
    bool Previewing() const override { return true; }
    void Preview(Level& shown) const override;
    levelcells::CellRect Outline() const override;

    const CellBlock& Block() const { return block_; }
    levelcells::Cell At() const { return at_; }

private:
    CellBlock block_;
    levelcells::Cell at_;
};
