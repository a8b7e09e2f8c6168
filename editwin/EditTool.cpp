#include "EditTool.h"

#include <algorithm>

#include "Level.h"

void EditTool::WriteInto(Level& shown, bool infoPlane, std::span<const levelcells::Cell> cells, int16_t value) {
    for (const levelcells::Cell& c : cells) {
        if (c.x < 0 || c.y < 0 || c.x >= shown.Width() || c.y >= shown.Height()) continue;
        if (infoPlane)
            shown.SetInfo(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), value);
        else
            shown.SetTile(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), value);
    }
}

levelcells::Cell EditTool::Clamped(levelcells::Cell cell) const {
    const Level& level = canvas_.CanvasLevel();
    return {std::clamp(cell.x, 0, std::max(0, level.Width() - 1)), std::clamp(cell.y, 0, std::max(0, level.Height() - 1))};
}
