/*
 * Bounds rules shared by the drawing tools: WriteInto skips cells outside the level, while Clamped
 * moves them to the nearest cell inside.
 */
#include "EditTool.h"

#include <algorithm>

#include "Level.h"

bool InsideLevel(const Level& level, levelcells::Cell cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < level.Width() && cell.y < level.Height();
}

void EditTool::WriteInto(Level& shown, bool infoPlane, std::span<const levelcells::Cell> cells, int16_t value) {
    for (const levelcells::Cell& c : cells) {
        if (!InsideLevel(shown, c)) continue;
        if (infoPlane)
            shown.SetInfo(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), value);
        else
            shown.SetTile(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), value);
    }
}

levelcells::Cell EditTool::Clamped(levelcells::Cell cell) const {
    const Level& level = canvas_.CanvasLevel();
    // In a level 10 wide, x = 12 becomes 9. The max with 0 keeps std::clamp's upper bound from
    // falling below its lower one.
    return {std::clamp(cell.x, 0, std::max(0, level.Width() - 1)), std::clamp(cell.y, 0, std::max(0, level.Height() - 1))};
}
